/**
 * The world view as the session reports it: the room state's players read leniently, this
 * client's own player, and the scalar fields the session keeps.
 */
import type { Character } from "../protocol/account";
import type { AvatarPreset } from "../protocol/enums";
import type { MapBundle } from "../protocol/map";
import { isFollowerSpecies } from "../protocol/world";

export type WorldBattleMode = "none" | "pve" | "pvp";

export interface WorldPlayer {
  readonly sessionId: string;
  readonly characterId: string;
  readonly accountId: string;
  readonly name: string;
  readonly avatarPreset: AvatarPreset;
  readonly x: number;
  readonly y: number;
  /** as the room state says it, "down" when absent */
  readonly facing: string;
  readonly isRunning: boolean;
  readonly stepSeq: number;
  readonly gold: number;
  readonly leadSpeciesId: number;
  readonly leadIsShiny: boolean;
  readonly followerVisible: boolean;
  readonly followerX: number;
  readonly followerY: number;
  readonly followerFacing: string;
  readonly battleMode: WorldBattleMode;
  readonly battleRoomId: string;
}

/** What the session keeps itself; the players come from the room state at every report. */
export interface WorldSnapshotScalars {
  readonly roomId: string;
  readonly sessionId: string;
  readonly sessionEpoch: number;
  readonly mapId: string;
  readonly channelId: number;
  readonly mapBundle: MapBundle;
  readonly devToolsEnabled: boolean;
  readonly lastEventNote: string;
}

export interface WorldSnapshot extends WorldSnapshotScalars {
  readonly players: readonly WorldPlayer[];
  readonly localPlayer: WorldPlayer | null;
}

/** The room state's view of one player: its own fields by their fixed names. */
type PlayerEntry = Readonly<Record<keyof Omit<WorldPlayer, "sessionId">, unknown>>;

interface PlayerMap {
  forEach(visit: (entry: unknown, key: unknown) => void): void;
}

const textOf = (value: unknown, fallback: string): string =>
  typeof value === "string" ? value : typeof value === "number" || typeof value === "boolean" ? String(value) : fallback;
const numberOf = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const facingOf = (value: unknown): string => (value === undefined || value === null ? "down" : String(value));

function battleModeOf(value: unknown): WorldBattleMode {
  return value === "pve" || value === "pvp" ? value : "none";
}

function readWorldPlayer(sessionId: string, raw: unknown): WorldPlayer {
  const entry = (typeof raw === "object" && raw !== null ? raw : {}) as Partial<PlayerEntry>;
  return {
    sessionId,
    characterId: textOf(entry.characterId, ""),
    accountId: textOf(entry.accountId, ""),
    name: textOf(entry.name, "Trainer"),
    avatarPreset: entry.avatarPreset === "ivra_female" ? "ivra_female" : "kesh_male",
    x: numberOf(entry.x),
    y: numberOf(entry.y),
    facing: facingOf(entry.facing),
    isRunning: Boolean(entry.isRunning),
    stepSeq: numberOf(entry.stepSeq),
    gold: numberOf(entry.gold),
    leadSpeciesId: numberOf(entry.leadSpeciesId),
    leadIsShiny: Boolean(entry.leadIsShiny),
    followerVisible: Boolean(entry.followerVisible),
    followerX: numberOf(entry.followerX),
    followerY: numberOf(entry.followerY),
    followerFacing: facingOf(entry.followerFacing),
    battleMode: battleModeOf(entry.battleMode),
    battleRoomId: textOf(entry.battleRoomId, ""),
  };
}

/** Until the room state names any player, the entered character stands in for this client. */
function playerFromCharacter(character: Character, sessionId: string): WorldPlayer {
  const leadSpeciesId = character.leadVarnok?.speciesId ?? 0;
  return {
    sessionId,
    characterId: character.id,
    accountId: character.accountId,
    name: character.name,
    avatarPreset: character.avatarPreset,
    x: character.x,
    y: character.y,
    facing: character.facing,
    isRunning: false,
    stepSeq: 0,
    gold: character.gold,
    leadSpeciesId,
    leadIsShiny: character.leadVarnok?.isShiny ?? false,
    followerVisible: isFollowerSpecies(leadSpeciesId),
    followerX: character.x,
    followerY: character.y,
    followerFacing: character.facing,
    battleMode: "none",
    battleRoomId: "",
  };
}

function playerMapOf(state: unknown): PlayerMap | undefined {
  const players = typeof state === "object" && state !== null ? (state as { players?: unknown }).players : undefined;
  const candidate = players as Partial<PlayerMap> | undefined;
  return typeof candidate?.forEach === "function" ? (candidate as PlayerMap) : undefined;
}

/** One player per entry of the state's "players" map, in its own order; the character when there is none. */
export function readRoomPlayers(state: unknown, character: Character, roomSessionId: string): WorldPlayer[] {
  const players: WorldPlayer[] = [];
  playerMapOf(state)?.forEach((entry, key) => players.push(readWorldPlayer(String(key), entry)));
  return players.length > 0 ? players : [playerFromCharacter(character, roomSessionId)];
}

/** This client's player: by session id, else by character id, else none. */
export function pickLocalPlayer(players: readonly WorldPlayer[], sessionId: string, characterId: string): WorldPlayer | null {
  return players.find((p) => p.sessionId === sessionId) ?? players.find((p) => p.characterId === characterId) ?? null;
}

export function buildWorldSnapshot(scalars: WorldSnapshotScalars, state: unknown, character: Character): WorldSnapshot {
  const players = readRoomPlayers(state, character, scalars.sessionId);
  return { ...scalars, players, localPlayer: pickLocalPlayer(players, scalars.sessionId, character.id) };
}
