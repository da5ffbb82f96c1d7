import { describe, expect, it } from "vitest";
import type { EncounterSlot, GoldenMapDescriptor } from "../../data/goldenMapDescriptors";
import { mapDescriptorOf } from "../../data/displayName";
import { summarizeEncounterPool, summarizeMapEncounters } from "./encounterSummary";

const slot = (speciesId: number, weightPercent: number, minLevel = 3, maxLevel = minLevel, rodGroup?: EncounterSlot["rodGroup"]) =>
  ({ slotIndex: 0, speciesId, speciesIdentifier: "", dorvSpeciesSymbol: "", minLevel, maxLevel, weightPercent, rodGroup }) as EncounterSlot;

describe("summarizeEncounterPool", () => {
  it.each([
    { name: "10.04 rounds down", weights: [5.02, 5.02], rate: 10 },
    { name: "10.05 rounds half up", weights: [5.02, 5.03], rate: 10.1 },
    { name: "a sum that floats would put at 0.3499…", weights: [0.1, 0.2, 0.05], rate: 0.4 },
    { name: "0.15 in floats is below the half", weights: [0.15], rate: 0.2 },
    { name: "a single whole weight", weights: [20], rate: 20 },
  ])("$name", ({ weights, rate }) => {
    const rows = summarizeEncounterPool("land", weights.map((w) => slot(16, w)));
    expect(rows.map((row) => row.totalRatePercent)).toEqual([rate]);
  });

  it("merges a species into one row with the widest levels, sorted by rate then species id", () => {
    const rows = summarizeEncounterPool("water", [slot(30, 10, 4, 6), slot(12, 20), slot(30, 10, 2, 3), slot(7, 20, 5, 9)]);
    expect(rows).toEqual([
      { poolType: "water", speciesId: 7, totalRatePercent: 20, minLevel: 5, maxLevel: 9 },
      { poolType: "water", speciesId: 12, totalRatePercent: 20, minLevel: 3, maxLevel: 3 },
      { poolType: "water", speciesId: 30, totalRatePercent: 20, minLevel: 2, maxLevel: 6 },
    ]);
  });

  it("gives no rows without slots", () => expect(summarizeEncounterPool("land", [])).toEqual([]));
});

describe("summarizeMapEncounters", () => {
  const descriptor = (encounters: GoldenMapDescriptor["encounters"]) => ({ encounters }) as GoldenMapDescriptor;

  it("orders the pools and counts fishing slots without a rod group as old rod", () => {
    const rows = summarizeMapEncounters(
      descriptor({
        fishing: {
          encounterRate: 10,
          slots: [slot(1, 50, 5, 5, "super_rod"), slot(2, 50, 5, 5, "good_rod"), slot(3, 60), slot(4, 40, 5, 5, "old_rod")],
        },
        water: { encounterRate: 1, slots: [slot(5, 100)] },
        land: { encounterRate: 21, slots: [slot(6, 100)] },
      }),
    );
    expect(rows.map((row) => [row.poolType, row.speciesId])).toEqual([
      ["land", 6],
      ["water", 5],
      ["fishing_old_rod", 3],
      ["fishing_old_rod", 4],
      ["fishing_good_rod", 2],
      ["fishing_super_rod", 1],
    ]);
  });

  it.each([
    { name: "no descriptor", value: undefined },
    { name: "a null descriptor", value: null },
    { name: "no tables", value: descriptor({}) },
    { name: "an indoor map", value: mapDescriptorOf("MAP_FERROW_CITY_MART") },
  ])("gives no rows for $name", ({ value }) => expect(summarizeMapEncounters(value)).toEqual([]));
});
