/**
 * State of the ROM screens: verified selections per slot, the bake and the manifest in force.
 * Each pick of a slot carries a request token; an answer whose token is no longer the slot's
 * latest is dropped, so a slow verification of an earlier pick can never replace a newer one.
 * Only the slot picked last is busy, and every answer, stale or not, ends the busy mark.
 */
import { romSlotTable, type RomSlotId } from "../../data/romSlots";
import type { VerifiedRomSelection } from "../../shell/nativeBridge";
import type { CacheLockManifest, RomBakeProgress, RomCacheState, RomSlotUris } from "../../shell/romCacheRecords";

export interface RomImportState {
  cacheRootText: string;
  manifest: CacheLockManifest | undefined;
  selections: ReadonlyMap<RomSlotId, VerifiedRomSelection>;
  slotErrors: ReadonlyMap<RomSlotId, string>;
  /** slot to the token of its latest pick */
  latestPicks: ReadonlyMap<RomSlotId, number>;
  /** the slot whose check started last, until any check ends */
  busySlot: RomSlotId | undefined;
  baking: boolean;
  progress: RomBakeProgress | undefined;
  previewSpecies: number;
  previewShiny: boolean;
}

export type RomImportAction =
  | { type: "cacheStateLoaded"; state: RomCacheState }
  | { type: "pickStarted"; slotId: RomSlotId; token: number }
  | { type: "pickVerified"; slotId: RomSlotId; token: number; selection: VerifiedRomSelection | undefined }
  | { type: "pickFailed"; slotId: RomSlotId; token: number; error: string }
  | { type: "bakeStarted" }
  | { type: "bakeProgress"; progress: RomBakeProgress }
  | { type: "bakeFinished"; manifest: CacheLockManifest | undefined }
  | { type: "cacheCleared" }
  | { type: "previewChanged"; species?: number; shiny?: boolean };

export const initialRomImportState: RomImportState = {
  cacheRootText: "AppLocalData/rom-cache/v1",
  manifest: undefined,
  selections: new Map(),
  slotErrors: new Map(),
  latestPicks: new Map(),
  busySlot: undefined,
  baking: false,
  progress: undefined,
  previewSpecies: 25,
  previewShiny: false,
};

function withEntry<K, V>(map: ReadonlyMap<K, V>, key: K, value: V | undefined): ReadonlyMap<K, V> {
  const next = new Map(map);
  if (value === undefined) next.delete(key);
  else next.set(key, value);
  return next;
}

/** Any answer clears the busy slot; only the slot's latest pick may change what it shows. */
function settlePick(
  state: RomImportState,
  slotId: RomSlotId,
  token: number,
  change: (state: RomImportState) => RomImportState,
): RomImportState {
  const settled = { ...state, busySlot: undefined };
  return state.latestPicks.get(slotId) === token ? change(settled) : settled;
}

export function romImportReducer(state: RomImportState, action: RomImportAction): RomImportState {
  switch (action.type) {
    case "cacheStateLoaded":
      return { ...state, cacheRootText: action.state.cacheRootDir, manifest: action.state.existingLock ?? undefined };
    case "pickStarted":
      return {
        ...state,
        latestPicks: withEntry(state.latestPicks, action.slotId, action.token),
        busySlot: action.slotId,
        slotErrors: withEntry(state.slotErrors, action.slotId, undefined),
      };
    case "pickVerified":
      return settlePick(state, action.slotId, action.token, (settled) =>
        action.selection === undefined
          ? settled
          : { ...settled, selections: withEntry(settled.selections, action.slotId, action.selection) },
      );
    case "pickFailed":
      return settlePick(state, action.slotId, action.token, (settled) => ({
        ...settled,
        slotErrors: withEntry(settled.slotErrors, action.slotId, action.error),
      }));
    case "bakeStarted":
      return { ...state, baking: true };
    case "bakeProgress":
      return { ...state, progress: action.progress };
    case "bakeFinished":
      return { ...state, baking: false, manifest: action.manifest ?? state.manifest };
    case "cacheCleared":
      return { ...state, manifest: undefined, progress: undefined };
    case "previewChanged":
      return {
        ...state,
        previewSpecies: action.species ?? state.previewSpecies,
        previewShiny: action.shiny ?? state.previewShiny,
      };
  }
}

export function allSlotsSelected(state: RomImportState): boolean {
  return romSlotTable.every((slot) => state.selections.has(slot.slotId));
}

/** Every slot in table order mapped to its chosen path; empty text for a slot without one. */
export function bakeSlotUris(state: RomImportState): RomSlotUris {
  return Object.fromEntries(
    romSlotTable.map((slot) => [slot.slotId, state.selections.get(slot.slotId)?.uriOrPath ?? ""]),
  ) as RomSlotUris;
}
