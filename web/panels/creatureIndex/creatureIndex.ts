/** The creature index's texts, stat bars and list filter. */
import { offlineGameDatabase, type SpeciesRecord } from "../../data/offlineGameDatabase";
import type { VarndexEntry, VarndexProgress } from "../../protocol/progress";
import type { MonsterStats } from "../../protocol/rpg";

/** One decimal place, halves up. */
const oneDecimal = (value: number): number => Math.floor(value * 10 + 0.5) / 10;

export function formatGenderRatio(genderRate: number): string {
  if (genderRate < 0) return "无性别";
  const female = oneDecimal((genderRate / 8) * 100);
  const male = oneDecimal(100 - female);
  return `♂ ${male}% / ♀ ${female}%`;
}

export const growthRateLabels: ReadonlyMap<number, string> = new Map([
  [1, "慢速 (125万)"],
  [2, "中速 (100万)"],
  [3, "快速 (80万)"],
  [4, "中慢 (105万)"],
  [5, "波动 (60万)"],
  [6, "较慢 (164万)"],
]);

export function growthRateLabel(growthRateId: number): string {
  return growthRateLabels.get(growthRateId) ?? `曲线 #${growthRateId}`;
}

export interface BaseStatRow {
  key: keyof MonsterStats;
  label: string;
  /** Tailwind background class of the bar */
  barClass: string;
}

export const baseStatRows: readonly BaseStatRow[] = [
  { key: "hp", label: "HP", barClass: "bg-emerald-500" },
  { key: "atk", label: "攻击", barClass: "bg-orange-500" },
  { key: "def", label: "防御", barClass: "bg-amber-400" },
  { key: "spa", label: "特攻", barClass: "bg-sky-500" },
  { key: "spd", label: "特防", barClass: "bg-indigo-500" },
  { key: "spe", label: "速度", barClass: "bg-pink-500" },
];

/** Width of a base-stat bar in percent: value out of 200, rounded halves up, at most 100. */
export function baseStatBarPercent(value: number): number {
  return Math.min(100, Math.floor((value / 200) * 100 + 0.5));
}

export type IndexFilter = "all" | "caught" | "seen" | "unseen";

export const indexFilters: readonly (readonly [IndexFilter, string])[] = [
  ["all", "全部"],
  ["caught", "已捕获"],
  ["seen", "仅遇过"],
  ["unseen", "未发现"],
];

export const generationOptions: readonly (readonly [number, string])[] = [
  [0, "全部世代"],
  [1, "Gen 1 velmora"],
  [2, "Gen 2 orrim"],
  [3, "Gen 3 dresk"],
  [4, "Gen 4 thalvi"],
  [5, "Gen 5 saskel"],
];

/** Every species row of the embedded table, by id. */
export const indexSpecies: readonly SpeciesRecord[] = Object.values(offlineGameDatabase.species).sort(
  (a, b) => a.id - b.id,
);

export const indexListCap = 200;

export function entriesBySpecies(progress: VarndexProgress | undefined): ReadonlyMap<number, VarndexEntry> {
  return new Map((progress?.entries ?? []).map((entry) => [entry.speciesId, entry]));
}

const isCaught = (entry: VarndexEntry | undefined): boolean =>
  entry !== undefined && entry.caughtAtIso !== null && entry.caughtAtIso !== "";

function passesFilter(filter: IndexFilter, entry: VarndexEntry | undefined): boolean {
  switch (filter) {
    case "caught":
      return isCaught(entry);
    case "seen":
      return entry !== undefined && entry.caughtAtIso === null;
    case "unseen":
      return entry === undefined;
    case "all":
      return true;
  }
}

function matchesSearch(species: SpeciesRecord, needle: string): boolean {
  if (needle === "") return true;
  return (
    String(species.id).includes(needle) ||
    species.names["zh-Hans"].toLowerCase().includes(needle) ||
    species.names.en.toLowerCase().includes(needle)
  );
}

export interface IndexQuery {
  search: string;
  filter: IndexFilter;
  /** 0: every generation */
  generation: number;
}

export function filterIndexSpecies(
  species: readonly SpeciesRecord[],
  entries: ReadonlyMap<number, VarndexEntry>,
  query: IndexQuery,
): SpeciesRecord[] {
  const needle = query.search.trim().toLowerCase();
  return species.filter(
    (row) =>
      (query.generation === 0 || row.generation === query.generation) &&
      passesFilter(query.filter, entries.get(row.id)) &&
      matchesSearch(row, needle),
  );
}

/** The status words of a list row. */
export function entryStatus(entry: VarndexEntry | undefined): string {
  if (isCaught(entry)) return "已捕获";
  return entry === undefined ? "未发现" : "已遇";
}

/** "HP+1 速度+2", or "无" when nothing is yielded. */
export function formatEvYield(evYield: MonsterStats): string {
  const parts = baseStatRows.filter((row) => evYield[row.key] > 0).map((row) => `${row.label}+${evYield[row.key]}`);
  return parts.length === 0 ? "无" : parts.join(" ");
}
