/**
 * The stand-in's creature-index, trainer-card, social and guild endpoints. Answers come from the
 * fixtures; where a request names a character, a species or a text, the answer follows it and a
 * malformed or unknown one is refused with the server's error envelope. Nothing is remembered
 * between requests: a reload answers the fixture overview again.
 */
import * as fixtures from "./fixtures";
import { ids } from "./fixtures";
// restRoutes lists these rows and is the only importer of this file, so it is always evaluated
// first and the helpers taken from it are only called at request time.
import { errorEnvelope, field, ok, type RestAnswer, type RestRequest, type RestRoute } from "./restRoutes";

const invalid = (message: string): RestAnswer => errorEnvelope(400, "VALIDATION_ERROR", message);

interface KnownCharacter {
  readonly id: string;
  readonly name: string;
}

/** Characters the stand-in knows by name; Rowan has asked us for friendship. */
const knownCharacters: readonly KnownCharacter[] = [
  { id: ids.character, name: "凯什_01" },
  { id: ids.friend, name: "莉娜" },
  { id: ids.secondCharacter, name: "Rowan" },
  { id: ids.blocked, name: "spam_bot" },
  { id: ids.member, name: "米洛" },
];
const incomingRequester = ids.secondCharacter;

/** The character a body names by id or by name, or the refusal. */
function namedTarget(body: unknown, missingMessage: string): KnownCharacter | RestAnswer {
  const id = field(body, "targetCharacterId");
  const rawName = field(body, "targetCharacterName");
  if (id === undefined && rawName === undefined) return invalid(missingMessage);
  if (rawName !== undefined && (typeof rawName !== "string" || rawName.trim().length < 1 || rawName.trim().length > 16)) {
    return invalid("角色名须为 1～16 个字符");
  }
  const name = typeof rawName === "string" ? rawName.trim() : undefined;
  const found = knownCharacters.find((known) => (id !== undefined ? known.id === id : known.name === name));
  return found ?? errorEnvelope(404, "CHARACTER_NOT_FOUND", `角色「${name ?? String(id)}」不存在`);
}

const isRefusal = (value: KnownCharacter | RestAnswer): value is RestAnswer => "status" in value;

/** A trimmed text within bounds, or undefined. */
function boundedText(value: unknown, min: number, max: number): string | undefined {
  if (typeof value !== "string") return undefined;
  const trimmed = value.trim();
  return trimmed.length >= min && trimmed.length <= max ? trimmed : undefined;
}

function speciesDetailAnswer(speciesId: string): RestAnswer {
  const id = Number(speciesId);
  return Number.isInteger(id) && id >= 1 && id <= 649
    ? ok(fixtures.speciesDetailFixture(id))
    : errorEnvelope(404, "SPECIES_NOT_FOUND", "物种不存在");
}

function trainerCardUpdate({ body }: RestRequest): RestAnswer {
  const motto = field(body, "motto");
  const favorite = field(body, "favoriteSpeciesId");
  if (motto !== undefined && boundedText(motto, 0, 120) === undefined) return invalid("个性签名最多 120 字");
  const favoriteValid = favorite === undefined || favorite === null || (Number.isInteger(favorite) && Number(favorite) >= 1 && Number(favorite) <= 649);
  if (!favoriteValid) return invalid("展示精灵编号须为 1–649");
  const card = fixtures.trainerCardFixture();
  return ok({
    ...card,
    motto: motto === undefined ? card.motto : String(motto).trim(),
    favoriteSpeciesId: favorite === undefined ? card.favoriteSpeciesId : favorite,
  });
}

function friendRequest({ body }: RestRequest): RestAnswer {
  const target = namedTarget(body, "必须指定目标角色 ID 或角色名");
  if (isRefusal(target)) return target;
  return ok({
    requestId: ids.request,
    status: target.id === incomingRequester ? "accepted" : "pending",
    targetCharacterId: target.id,
    targetCharacterName: target.name,
  });
}

function block({ body }: RestRequest): RestAnswer {
  const target = namedTarget(body, "必须指定待拉黑的目标角色 ID 或角色名");
  if (isRefusal(target)) return target;
  const reason = field(body, "reason") ?? "";
  if (boundedText(reason, 0, 120) === undefined) return invalid("拉黑原因最多 120 字");
  return ok({ blockedCharacterId: target.id, blockedCharacterName: target.name, reason: String(reason).trim() });
}

function guildCreate({ body }: RestRequest): RestAnswer {
  const name = boundedText(field(body, "name"), 2, 24);
  const tag = boundedText(field(body, "tag"), 2, 4);
  if (name === undefined) return invalid("公会名称须为 2～24 个字符");
  if (tag === undefined) return invalid("公会短标须为 2～4 个字符");
  return ok({ guildId: ids.guild, name, tag, remainingGold: 1000 });
}

function guildInvite({ body }: RestRequest): RestAnswer {
  const target = namedTarget(body, "必须指定被邀请角色 ID 或角色名");
  if (isRefusal(target)) return target;
  return ok({ ...fixtures.guildInviteResponseFixture(), targetCharacterId: target.id, targetCharacterName: target.name });
}

function guildMotd({ body }: RestRequest): RestAnswer {
  const motto = boundedText(field(body, "motto"), 0, 200);
  return motto === undefined ? invalid("公会公告最多 200 字") : ok({ guildId: ids.guild, motto });
}

const c = "/api/v1/characters/:characterId";

export const socialRoutes: readonly RestRoute[] = [
  { method: "GET", pattern: `${c}/varndex`, authorised: true, answer: () => ok(fixtures.varndexProgressFixture()) },
  { method: "GET", pattern: "/api/v1/varndex/species/:speciesId", authorised: true, answer: ({ params }) => speciesDetailAnswer(params.speciesId ?? "") },
  { method: "GET", pattern: `${c}/trainer-card`, authorised: true, answer: () => ok(fixtures.trainerCardFixture()) },
  { method: "PATCH", pattern: `${c}/trainer-card`, authorised: true, answer: trainerCardUpdate },
  { method: "GET", pattern: `${c}/social`, authorised: true, answer: () => ok(fixtures.socialOverviewFixture()) },
  {
    method: "PATCH",
    pattern: `${c}/social/preferences`,
    authorised: true,
    answer: ({ body }) => ok({ preferences: { ...fixtures.socialPreferencesFixture(), ...(body as object) } }),
  },
  { method: "POST", pattern: `${c}/friends/requests`, authorised: true, answer: friendRequest },
  {
    method: "POST",
    pattern: `${c}/friends/requests/:requestId/respond`,
    authorised: true,
    answer: ({ params, body }) => ok({ requestId: params.requestId, action: field(body, "action") }),
  },
  {
    method: "DELETE",
    pattern: `${c}/friends/:friendCharacterId`,
    authorised: true,
    answer: ({ params }) => ok({ removedCharacterId: params.friendCharacterId }),
  },
  { method: "POST", pattern: `${c}/blocks`, authorised: true, answer: block },
  {
    method: "DELETE",
    pattern: `${c}/blocks/:blockedCharacterId`,
    authorised: true,
    answer: ({ params }) => ok({ unblockedCharacterId: params.blockedCharacterId }),
  },
  { method: "GET", pattern: `${c}/guild`, authorised: true, answer: () => ok(fixtures.guildOverviewFixture()) },
  { method: "POST", pattern: `${c}/guild`, authorised: true, answer: guildCreate },
  { method: "DELETE", pattern: `${c}/guild`, authorised: true, answer: () => ok({ disbandedGuildId: ids.guild }) },
  { method: "POST", pattern: `${c}/guild/invites`, authorised: true, answer: guildInvite },
  {
    method: "POST",
    pattern: `${c}/guild/invites/:inviteId/respond`,
    authorised: true,
    answer: ({ params, body }) => ok({ inviteId: params.inviteId, guildId: ids.guild, action: field(body, "action") }),
  },
  { method: "PATCH", pattern: `${c}/guild/motd`, authorised: true, answer: guildMotd },
  {
    method: "PATCH",
    pattern: `${c}/guild/members/:memberId/role`,
    authorised: true,
    answer: ({ params, body }) => ok({ guildId: ids.guild, targetCharacterId: params.memberId, role: field(body, "role") }),
  },
  {
    method: "POST",
    pattern: `${c}/guild/transfer-leader`,
    authorised: true,
    answer: ({ body }) => ok({ guildId: ids.guild, newLeaderCharacterId: field(body, "targetCharacterId") }),
  },
  {
    method: "DELETE",
    pattern: `${c}/guild/members/:memberId`,
    authorised: true,
    answer: ({ params }) => ok({ guildId: ids.guild, kickedCharacterId: params.memberId }),
  },
  { method: "POST", pattern: `${c}/guild/leave`, authorised: true, answer: () => ok({ leftGuildId: ids.guild }) },
];
