import { describe, expect, it } from "vitest";
import knownDumps from "../../data/known-dumps.json";
import { RomSlotId, romSlotTable } from "./romSlots";

describe("romSlotTable", () => {
  it("walks the five slots in order", () => {
    expect(romSlotTable.map((s) => [s.slotIndex, s.slotId])).toEqual(RomSlotId.values.map((id, i) => [i + 1, id]));
  });

  it("takes the known digests from the shared dump list", () => {
    expect(romSlotTable.map((s) => s.knownExactSha1s.length)).toEqual([2, 1, 2, 3, 3]);
    for (const slot of romSlotTable) {
      expect(slot.knownExactSha1s).toEqual(knownDumps[slot.slotId]);
      for (const digest of slot.knownExactSha1s) expect(digest).toMatch(/^[0-9a-f]{40}$/);
    }
  });

  it.each([
    ["slot1_tovasi", "gba", ["VKT"], 16_777_216, 33_554_432],
    ["slot2_quessen", "gba", ["VKQ"], 16_777_216, 33_554_432],
    ["slot3_durn_sellor", "nds", ["XDN", "XDS"], 67_108_864, 536_870_912],
    ["slot4_merrow_tallis", "nds", ["ZMW", "ZMT"], 67_108_864, 268_435_456],
    ["slot5_ossery", "nds", ["YSR"], 67_108_864, 268_435_456],
  ])("%s is %s with prefixes %j and sizes %i to %i", (slotId, format, prefixes, min, max) => {
    const slot = romSlotTable.find((s) => s.slotId === slotId);
    expect(slot).toMatchObject({ format, gameCodePrefixes: prefixes, minSizeBytes: min, maxSizeBytes: max });
    expect(slot?.requiredInPhase1).toBe(true);
  });

  it("shows extracted domains joined for an unverified slot card", () => {
    expect(romSlotTable[3]?.extractedDomains.join(" / ")).toBe("gen1_to_4_overworld_follower_sprites_493_btx0_webp");
    expect(romSlotTable[1]?.extractedDomains.join(" / ")).toBe(
      "dresk_primary_tileset_webp / weather_and_field_effect_samples_webp",
    );
  });
});
