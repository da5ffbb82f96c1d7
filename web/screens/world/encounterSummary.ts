/** The encounter-rate card's rows: one per species and pool, rates to one decimal. */
import type { EncounterSlot, GoldenMapDescriptor } from "../../data/goldenMapDescriptors";

export type EncounterPoolType = "land" | "water" | "fishing_old_rod" | "fishing_good_rod" | "fishing_super_rod";

export interface EncounterSummaryRow {
  poolType: EncounterPoolType;
  speciesId: number;
  /** at most one decimal */
  totalRatePercent: number;
  minLevel: number;
  maxLevel: number;
}

/** Weights are summed in thousandths of a percent and rounded to tenths, so no float sum decides a half. */
const thousandths = (percent: number): number => Math.round(percent * 1000);
const tenthsHalfUp = (sumInThousandths: number): number => Math.floor((sumInThousandths + 50) / 100);

interface SpeciesTotal {
  speciesId: number;
  sumThousandths: number;
  minLevel: number;
  maxLevel: number;
}

export function summarizeEncounterPool(
  poolType: EncounterPoolType,
  slots: readonly EncounterSlot[],
): EncounterSummaryRow[] {
  const totals = new Map<number, SpeciesTotal>();
  for (const slot of slots) {
    const total = totals.get(slot.speciesId);
    if (total === undefined) {
      totals.set(slot.speciesId, {
        speciesId: slot.speciesId,
        sumThousandths: thousandths(slot.weightPercent),
        minLevel: slot.minLevel,
        maxLevel: slot.maxLevel,
      });
      continue;
    }
    total.sumThousandths += thousandths(slot.weightPercent);
    total.minLevel = Math.min(total.minLevel, slot.minLevel);
    total.maxLevel = Math.max(total.maxLevel, slot.maxLevel);
  }
  return [...totals.values()]
    .map((total) => ({ ...total, tenths: tenthsHalfUp(total.sumThousandths) }))
    .sort((a, b) => b.tenths - a.tenths || a.speciesId - b.speciesId)
    .map(({ speciesId, tenths, minLevel, maxLevel }) => ({
      poolType,
      speciesId,
      totalRatePercent: tenths / 10,
      minLevel,
      maxLevel,
    }));
}

export function summarizeMapEncounters(descriptor: GoldenMapDescriptor | null | undefined): EncounterSummaryRow[] {
  if (descriptor == null) return [];
  const { land, water, fishing } = descriptor.encounters;
  const fishingSlots = fishing?.slots ?? [];
  const rod = (group: string) => fishingSlots.filter((slot) => (slot.rodGroup ?? "old_rod") === group);
  return [
    ...summarizeEncounterPool("land", land?.slots ?? []),
    ...summarizeEncounterPool("water", water?.slots ?? []),
    ...summarizeEncounterPool("fishing_old_rod", rod("old_rod")),
    ...summarizeEncounterPool("fishing_good_rod", rod("good_rod")),
    ...summarizeEncounterPool("fishing_super_rod", rod("super_rod")),
  ];
}

export const encounterPoolLabels: ReadonlyMap<EncounterPoolType, string> = new Map([
  ["land", "草丛"],
  ["water", "水面"],
  ["fishing_old_rod", "破钓竿"],
  ["fishing_good_rod", "好钓竿"],
  ["fishing_super_rod", "超级钓竿"],
]);
