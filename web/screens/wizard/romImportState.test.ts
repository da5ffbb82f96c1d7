import { describe, expect, it } from "vitest";
import manifest from "../../../tests/contract/cache-lock-manifest.json";
import type { VerifiedRomSelection } from "../../shell/nativeBridge";
import type { CacheLockManifest } from "../../shell/romCacheRecords";
import {
  allSlotsSelected,
  bakeSlotUris,
  initialRomImportState,
  romImportReducer,
  type RomImportAction,
  type RomImportState,
} from "./romImportState";

const lock = manifest as CacheLockManifest;
const selection = (path: string): VerifiedRomSelection => ({ uriOrPath: path, record: lock.slots.slot1_tovasi! });
const run = (actions: RomImportAction[], from: RomImportState = initialRomImportState) =>
  actions.reduce(romImportReducer, from);
const slot1 = "slot1_tovasi" as const;
const slot2 = "slot2_quessen" as const;

describe("picks", () => {
  it("drops the answer of an earlier pick once a newer pick of the slot started", () => {
    const state = run([
      { type: "pickStarted", slotId: slot1, token: 1 },
      { type: "pickStarted", slotId: slot1, token: 2 },
      { type: "pickVerified", slotId: slot1, token: 2, selection: selection("/new.gba") },
      { type: "pickVerified", slotId: slot1, token: 1, selection: selection("/old.gba") },
      { type: "pickFailed", slotId: slot1, token: 1, error: "[IO] late" },
    ]);
    expect(state.selections.get(slot1)?.uriOrPath).toBe("/new.gba");
    expect(state.slotErrors.has(slot1)).toBe(false);
    expect(state.busySlot).toBeUndefined();
  });

  it.each([
    ["slot 1, then slot 2", [slot1, slot2], slot2],
    ["slot 1, slot 2, slot 1 again", [slot1, slot2, slot1], slot1],
  ] as const)("marks only the slot started last busy: %s", (_, slots, busy) => {
    const state = run(slots.map((slotId, index) => ({ type: "pickStarted", slotId, token: index + 1 }) as const));
    expect(state.busySlot).toBe(busy);
  });

  it.each([
    ["the latest check", { type: "pickVerified", slotId: slot2, token: 2, selection: undefined }],
    ["an earlier slot's check", { type: "pickFailed", slotId: slot1, token: 1, error: "[IO] x" }],
    ["a stale check of the busy slot", { type: "pickVerified", slotId: slot2, token: 1, selection: selection("/old.gba") }],
  ] as const)("clears the busy slot when %s ends", (_, answer) => {
    const state = run([
      { type: "pickStarted", slotId: slot1, token: 1 },
      { type: "pickStarted", slotId: slot2, token: 2 },
      answer,
    ]);
    expect(state.busySlot).toBeUndefined();
    expect(state.selections.has(slot2)).toBe(false);
  });

  it("lets an earlier slot be picked again while a later one verifies, dropping its stale answer", () => {
    const state = run([
      { type: "pickStarted", slotId: slot1, token: 1 },
      { type: "pickStarted", slotId: slot2, token: 2 },
      { type: "pickStarted", slotId: slot1, token: 3 },
      { type: "pickVerified", slotId: slot1, token: 3, selection: selection("/new.gba") },
      { type: "pickVerified", slotId: slot1, token: 1, selection: selection("/old.gba") },
    ]);
    expect(state.selections.get(slot1)?.uriOrPath).toBe("/new.gba");
  });

  it.each([
    ["a cancelled dialog", { type: "pickVerified", slotId: slot1, token: 2, selection: undefined }],
    ["a failure", { type: "pickFailed", slotId: slot1, token: 2, error: "[IO] x" }],
  ] as const)("keeps the old selection after %s", (_, answer) => {
    const state = run([
      { type: "pickStarted", slotId: slot1, token: 1 },
      { type: "pickVerified", slotId: slot1, token: 1, selection: selection("/a.gba") },
      { type: "pickStarted", slotId: slot1, token: 2 },
      answer,
    ]);
    expect(state.selections.get(slot1)?.uriOrPath).toBe("/a.gba");
  });
});

describe("bake and clear", () => {
  it("maps every slot in table order, empty text for a slot without a pick", () => {
    const state = run([
      { type: "pickStarted", slotId: "slot3_durn_sellor", token: 1 },
      { type: "pickVerified", slotId: "slot3_durn_sellor", token: 1, selection: selection("/c.nds") },
    ]);
    expect(Object.entries(bakeSlotUris(state))).toEqual([
      ["slot1_tovasi", ""],
      ["slot2_quessen", ""],
      ["slot3_durn_sellor", "/c.nds"],
      ["slot4_merrow_tallis", ""],
      ["slot5_ossery", ""],
    ]);
    expect(allSlotsSelected(state)).toBe(false);
  });

  it("forgets the manifest and progress on clearing, keeping the selections", () => {
    const state = run([
      { type: "pickStarted", slotId: slot1, token: 1 },
      { type: "pickVerified", slotId: slot1, token: 1, selection: selection("/a.gba") },
      { type: "bakeStarted" },
      { type: "bakeProgress", progress: { slotId: slot1, phase: "p", completedUnits: 1, totalUnits: 2, overallPercent: 4 } },
      { type: "bakeFinished", manifest: lock },
      { type: "cacheCleared" },
    ]);
    expect(state).toMatchObject({ manifest: undefined, progress: undefined, baking: false });
    expect(state.selections.get(slot1)?.uriOrPath).toBe("/a.gba");
  });

  it("keeps the last progress after a failed bake", () => {
    const progress = { slotId: slot1, phase: "p", completedUnits: 1, totalUnits: 2, overallPercent: 16 };
    const state = run([{ type: "bakeStarted" }, { type: "bakeProgress", progress }, { type: "bakeFinished", manifest: undefined }]);
    expect(state).toMatchObject({ baking: false, progress, manifest: undefined });
  });

  it("takes the cache root and the manifest from the start-up state", () => {
    const state = run([{ type: "cacheStateLoaded", state: { cacheProtocolVersion: 1, cacheRootDir: "/r", existingLock: null } }]);
    expect(state).toMatchObject({ cacheRootText: "/r", manifest: undefined });
  });
});
