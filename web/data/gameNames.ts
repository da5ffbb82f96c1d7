/** Names and rows of the embedded game data as the panels show them. */
import { lookupDisplayName } from "./displayName";
import { offlineGameDatabase, type MoveRecord } from "./offlineGameDatabase";
import type { StringPack } from "./stringPack";

/** "#" and the species id padded to three digits. */
export const speciesNumber = (speciesId: number): string => `#${String(speciesId).padStart(3, "0")}`;

export const speciesName = (speciesId: number, pack?: StringPack): string =>
  lookupDisplayName(offlineGameDatabase, "species", speciesId, "zh-Hans", pack);

export const itemName = (itemId: number): string => lookupDisplayName(offlineGameDatabase, "items", itemId);

export const abilityName = (abilityId: number): string => lookupDisplayName(offlineGameDatabase, "abilities", abilityId);

export const moveName = (moveId: number, pack?: StringPack): string =>
  lookupDisplayName(offlineGameDatabase, "moves", moveId, "zh-Hans", pack);

/** The embedded row of a move id that came from the server, if there is one. */
export function moveRow(moveId: number): MoveRecord | undefined {
  const key = String(moveId);
  return Object.hasOwn(offlineGameDatabase.moves, key) ? offlineGameDatabase.moves[key] : undefined;
}

/** Nickname, else the species' display name. */
export const monsterName = (mon: { readonly nickname: string | null; readonly speciesId: number }): string =>
  mon.nickname || speciesName(mon.speciesId);

/** "♂", "♀", or `other` for any other gender. */
export function genderMark(gender: string, other = ""): string {
  if (gender === "male") return "♂";
  if (gender === "female") return "♀";
  return other;
}

/** Bar colour of a hit-point percentage: jade above 50, amber above 20, else rose. */
export function hpBarColor(percent: number): string {
  if (percent > 50) return "bg-emerald-400";
  if (percent > 20) return "bg-amber-400";
  return "bg-rose-500";
}
