import type { z } from "zod";
import { receiveStrict } from "../protocol/receipt";
import {
  authResponseSchema,
  characterListResponseSchema,
  createCharacterResponseSchema,
  deleteCharacterResponseSchema,
  type AuthResponse,
  type Character,
  type CharacterListResponse,
  type CreateCharacterRequest,
  type CredentialsRequest,
  type DeleteCharacterRequest,
  type DeleteCharacterResponse,
} from "../protocol/account";
import {
  loginQueueStatusSchema,
  mapChannelListSchema,
  serverStatusSchema,
  type LoginQueueStatus,
  type MapChannelList,
  type ServerStatus,
} from "../protocol/world";
import {
  speciesDetailSchema,
  trainerCardSchema,
  varndexProgressSchema,
  type SpeciesDetail,
  type TrainerCard,
  type TrainerCardUpdateRequest,
  type VarndexProgress,
} from "../protocol/progress";
import {
  blockResponseSchema,
  friendRemovedResponseSchema,
  friendRequestAnswerSchema,
  friendRequestResultSchema,
  socialOverviewSchema,
  socialPreferencesResponseSchema,
  unblockResponseSchema,
  type BlockCreateRequest,
  type BlockResponse,
  type FriendRemovedResponse,
  type FriendRequestAction,
  type FriendRequestAnswer,
  type FriendRequestResult,
  type SocialOverview,
  type SocialPreferences,
  type SocialPreferencesUpdateRequest,
  type TargetCharacterRequest,
  type UnblockResponse,
} from "../protocol/social";
import {
  guildCreatedResponseSchema,
  guildDisbandResponseSchema,
  guildInviteAnswerSchema,
  guildInviteResponseSchema,
  guildKickResponseSchema,
  guildLeaderResponseSchema,
  guildLeaveResponseSchema,
  guildMotdResponseSchema,
  guildOverviewSchema,
  guildRoleResponseSchema,
  type AssignableGuildRole,
  type GuildCreateRequest,
  type GuildCreatedResponse,
  type GuildDisbandResponse,
  type GuildInvitationRequest,
  type GuildInviteAction,
  type GuildInviteAnswer,
  type GuildInviteResponse,
  type GuildKickResponse,
  type GuildLeaderResponse,
  type GuildLeaveResponse,
  type GuildMotdResponse,
  type GuildOverview,
  type GuildRoleResponse,
} from "../protocol/guild";
import { resolveServerEndpoint } from "./endpoint";
import { gameApiErrorFromBody } from "./gameApiError";
import { fetchJsonWithin, restRequestTimeoutMs } from "./timedFetch";

export type GameApiMethod = "GET" | "POST" | "PATCH" | "DELETE";

export interface GameApiRequestOptions {
  readonly method: GameApiMethod;
  readonly headers?: Readonly<Record<string, string>>;
  /** JSON text */
  readonly body?: string;
}

/**
 * Sends one request to the game server and returns the answer validated strictly against the
 * schema. A status outside 2xx raises a GameApiError; a malformed answer raises the validation
 * error; no answer within `restRequestTimeoutMs` raises a NetworkTimeoutError. No retry.
 */
export async function requestGameApi<S extends z.ZodType>(
  path: string,
  options: GameApiRequestOptions,
  schema: S,
  baseUrl: string = resolveServerEndpoint().httpBaseUrl,
): Promise<z.output<S>> {
  const headers = new Headers({ "content-type": "application/json" });
  for (const [name, value] of Object.entries(options.headers ?? {})) {
    headers.set(name, value);
  }
  const init: RequestInit = { method: options.method, headers };
  if (options.body !== undefined) {
    init.body = options.body;
  }
  const { ok, status, body } = await fetchJsonWithin(baseUrl + path, init, restRequestTimeoutMs);
  if (!ok) {
    throw gameApiErrorFromBody(body, status, `服务端请求失败 (HTTP ${status})`);
  }
  return receiveStrict(schema, body);
}

function bearer(token: string): Record<string, string> {
  return { authorization: `Bearer ${token}` };
}

/** A path part inserted percent-encoded. */
const part = encodeURIComponent;

function characterPath(characterId: string, rest = ""): string {
  return `/api/v1/characters/${part(characterId)}${rest}`;
}

function authorised<S extends z.ZodType>(
  token: string,
  method: GameApiMethod,
  path: string,
  schema: S,
  body?: unknown,
  baseUrl?: string,
): Promise<z.output<S>> {
  const options: GameApiRequestOptions =
    body === undefined
      ? { method, headers: bearer(token) }
      : { method, headers: bearer(token), body: JSON.stringify(body) };
  return requestGameApi(path, options, schema, baseUrl);
}

// ---------------------------------------------------------------- account and characters

export function registerAccount(body: CredentialsRequest): Promise<AuthResponse> {
  return requestGameApi("/api/v1/auth/register", { method: "POST", body: JSON.stringify(body) }, authResponseSchema);
}

export function loginAccount(body: CredentialsRequest): Promise<AuthResponse> {
  return requestGameApi("/api/v1/auth/login", { method: "POST", body: JSON.stringify(body) }, authResponseSchema);
}

export function listCharacters(token: string): Promise<CharacterListResponse> {
  return authorised(token, "GET", "/api/v1/characters", characterListResponseSchema);
}

export async function createCharacter(token: string, body: CreateCharacterRequest): Promise<Character> {
  const created = await authorised(token, "POST", "/api/v1/characters", createCharacterResponseSchema, body);
  return created.character;
}

export function deleteCharacter(
  token: string,
  characterId: string,
  confirmName: string,
): Promise<DeleteCharacterResponse> {
  const body: DeleteCharacterRequest = { confirmName };
  return authorised(token, "DELETE", characterPath(characterId), deleteCharacterResponseSchema, body);
}

// ---------------------------------------------------------------- server status and login queue

export function fetchServerStatus(baseUrl?: string): Promise<ServerStatus> {
  return requestGameApi("/api/v1/world/server-status", { method: "GET" }, serverStatusSchema, baseUrl);
}

export function pollLoginQueue(token: string, ticketId: string, baseUrl?: string): Promise<LoginQueueStatus> {
  return authorised(
    token,
    "GET",
    `/api/v1/world/queue/${part(ticketId)}`,
    loginQueueStatusSchema,
    undefined,
    baseUrl,
  );
}

/** Leaves the login queue; ignores the answer and any network failure, never raises. */
export async function cancelLoginQueue(token: string, ticketId: string, baseUrl?: string): Promise<void> {
  try {
    const base = baseUrl ?? resolveServerEndpoint().httpBaseUrl;
    await fetchJsonWithin(`${base}/api/v1/world/queue/${part(ticketId)}`, { method: "DELETE", headers: bearer(token) }, restRequestTimeoutMs);
  } catch {
    // leaving the queue is best effort
  }
}

export function fetchMapChannels(token: string, mapId: string): Promise<MapChannelList> {
  return authorised(token, "GET", `/api/v1/world/channels?mapId=${part(mapId)}`, mapChannelListSchema);
}

// ---------------------------------------------------------------- creature index and trainer card

export function fetchVarndexProgress(token: string, characterId: string): Promise<VarndexProgress> {
  return authorised(token, "GET", characterPath(characterId, "/varndex"), varndexProgressSchema);
}

/** The species id is an integer and goes into the path as is. */
export function fetchSpeciesDetail(token: string, speciesId: number): Promise<SpeciesDetail> {
  return authorised(token, "GET", `/api/v1/varndex/species/${speciesId}`, speciesDetailSchema);
}

export function fetchTrainerCard(token: string, characterId: string): Promise<TrainerCard> {
  return authorised(token, "GET", characterPath(characterId, "/trainer-card"), trainerCardSchema);
}

export function updateTrainerCard(
  token: string,
  characterId: string,
  body: TrainerCardUpdateRequest,
): Promise<TrainerCard> {
  return authorised(token, "PATCH", characterPath(characterId, "/trainer-card"), trainerCardSchema, body);
}

// ---------------------------------------------------------------- social

export function fetchSocialOverview(token: string, characterId: string): Promise<SocialOverview> {
  return authorised(token, "GET", characterPath(characterId, "/social"), socialOverviewSchema);
}

export async function updateSocialPreferences(
  token: string,
  characterId: string,
  body: SocialPreferencesUpdateRequest,
): Promise<SocialPreferences> {
  const path = characterPath(characterId, "/social/preferences");
  const answer = await authorised(token, "PATCH", path, socialPreferencesResponseSchema, body);
  return answer.preferences;
}

export function sendFriendRequest(
  token: string,
  characterId: string,
  body: TargetCharacterRequest,
): Promise<FriendRequestResult> {
  return authorised(token, "POST", characterPath(characterId, "/friends/requests"), friendRequestResultSchema, body);
}

export function respondFriendRequest(
  token: string,
  characterId: string,
  requestId: string,
  action: FriendRequestAction,
): Promise<FriendRequestAnswer> {
  const path = characterPath(characterId, `/friends/requests/${part(requestId)}/respond`);
  return authorised(token, "POST", path, friendRequestAnswerSchema, { action });
}

export function removeFriend(
  token: string,
  characterId: string,
  friendCharacterId: string,
): Promise<FriendRemovedResponse> {
  const path = characterPath(characterId, `/friends/${part(friendCharacterId)}`);
  return authorised(token, "DELETE", path, friendRemovedResponseSchema);
}

export function blockCharacter(token: string, characterId: string, body: BlockCreateRequest): Promise<BlockResponse> {
  return authorised(token, "POST", characterPath(characterId, "/blocks"), blockResponseSchema, body);
}

export function unblockCharacter(
  token: string,
  characterId: string,
  blockedCharacterId: string,
): Promise<UnblockResponse> {
  const path = characterPath(characterId, `/blocks/${part(blockedCharacterId)}`);
  return authorised(token, "DELETE", path, unblockResponseSchema);
}

// ---------------------------------------------------------------- guilds

export function fetchGuildOverview(token: string, characterId: string): Promise<GuildOverview> {
  return authorised(token, "GET", characterPath(characterId, "/guild"), guildOverviewSchema);
}

export function createGuild(token: string, characterId: string, body: GuildCreateRequest): Promise<GuildCreatedResponse> {
  return authorised(token, "POST", characterPath(characterId, "/guild"), guildCreatedResponseSchema, body);
}

export function inviteToGuild(
  token: string,
  characterId: string,
  body: GuildInvitationRequest,
): Promise<GuildInviteResponse> {
  return authorised(token, "POST", characterPath(characterId, "/guild/invites"), guildInviteResponseSchema, body);
}

export function respondGuildInvite(
  token: string,
  characterId: string,
  inviteId: string,
  action: GuildInviteAction,
): Promise<GuildInviteAnswer> {
  const path = characterPath(characterId, `/guild/invites/${part(inviteId)}/respond`);
  return authorised(token, "POST", path, guildInviteAnswerSchema, { action });
}

export function updateGuildMotd(token: string, characterId: string, motto: string): Promise<GuildMotdResponse> {
  return authorised(token, "PATCH", characterPath(characterId, "/guild/motd"), guildMotdResponseSchema, { motto });
}

export function setGuildMemberRole(
  token: string,
  characterId: string,
  memberId: string,
  role: AssignableGuildRole,
): Promise<GuildRoleResponse> {
  const path = characterPath(characterId, `/guild/members/${part(memberId)}/role`);
  return authorised(token, "PATCH", path, guildRoleResponseSchema, { role });
}

export function transferGuildLeader(
  token: string,
  characterId: string,
  targetCharacterId: string,
): Promise<GuildLeaderResponse> {
  const path = characterPath(characterId, "/guild/transfer-leader");
  return authorised(token, "POST", path, guildLeaderResponseSchema, { targetCharacterId });
}

export function kickGuildMember(token: string, characterId: string, memberId: string): Promise<GuildKickResponse> {
  const path = characterPath(characterId, `/guild/members/${part(memberId)}`);
  return authorised(token, "DELETE", path, guildKickResponseSchema);
}

export function leaveGuild(token: string, characterId: string): Promise<GuildLeaveResponse> {
  return authorised(token, "POST", characterPath(characterId, "/guild/leave"), guildLeaveResponseSchema);
}

export function disbandGuild(token: string, characterId: string): Promise<GuildDisbandResponse> {
  return authorised(token, "DELETE", characterPath(characterId, "/guild"), guildDisbandResponseSchema);
}
