/** The 17 elemental types, their labels and colours, the multiplier chart and the effectiveness badge of a move. */
import type { DamageClass } from "../../data/offlineGameDatabase";

/** English names in id order (id = index + 1); defenders' types are compared with these exactly. */
export const chartTypeNames = [
  "Normal", "Fighting", "Flying", "Poison", "Ground", "Rock", "Bug", "Ghost", "Steel",
  "Fire", "Water", "Grass", "Electric", "Psychic", "Ice", "Dragon", "Dark",
] as const;

export type ChartTypeName = (typeof chartTypeNames)[number];

const zhLabels: readonly string[] = [
  "一般", "格斗", "飞行", "毒", "地面", "岩石", "虫", "幽灵", "钢",
  "火", "水", "草", "电", "超能力", "冰", "龙", "恶",
];

export interface TypeLabel {
  readonly en: ChartTypeName;
  readonly zh: string;
}

/** Type id to its names; ids outside 1 to 17 have none. */
export const typeLabels: ReadonlyMap<number, TypeLabel> = new Map(
  chartTypeNames.map((en, index) => [index + 1, { en, zh: zhLabels[index] ?? en }]),
);

/** Border of a move button of each type. */
export const typeBorderClasses: ReadonlyMap<number, string> = new Map([
  [1, "border-stone-400/70 hover:border-stone-300"],
  [2, "border-red-700/70 hover:border-red-500"],
  [3, "border-sky-400/70 hover:border-sky-300"],
  [4, "border-purple-500/70 hover:border-purple-400"],
  [5, "border-amber-500/70 hover:border-amber-400"],
  [6, "border-yellow-700/70 hover:border-yellow-600"],
  [7, "border-lime-500/70 hover:border-lime-400"],
  [8, "border-indigo-500/70 hover:border-indigo-400"],
  [9, "border-slate-400/70 hover:border-slate-300"],
  [10, "border-orange-500/70 hover:border-orange-400"],
  [11, "border-blue-500/70 hover:border-blue-400"],
  [12, "border-emerald-500/70 hover:border-emerald-400"],
  [13, "border-yellow-400/70 hover:border-yellow-300"],
  [14, "border-pink-500/70 hover:border-pink-400"],
  [15, "border-cyan-400/70 hover:border-cyan-300"],
  [16, "border-violet-500/70 hover:border-violet-400"],
  [17, "border-zinc-500/70 hover:border-zinc-400"],
]);

/** Border of a move whose type has no entry. */
export const defaultMoveBorderClass = "border-slate-600/60 hover:border-indigo-400";

type Multiplier = 0 | 0.5 | 2;

// Rows: attacking type; entries: defending type and multiplier. Every pair not listed is 1.
const chartRows: Readonly<Record<ChartTypeName, Readonly<Partial<Record<ChartTypeName, Multiplier>>>>> = {
  Normal: { Rock: 0.5, Ghost: 0, Steel: 0.5 },
  Fighting: {
    Normal: 2, Flying: 0.5, Poison: 0.5, Rock: 2, Bug: 0.5, Ghost: 0, Steel: 2, Psychic: 0.5, Ice: 2, Dark: 2,
  },
  Flying: { Fighting: 2, Rock: 0.5, Bug: 2, Steel: 0.5, Grass: 2, Electric: 0.5 },
  Poison: { Poison: 0.5, Ground: 0.5, Rock: 0.5, Ghost: 0.5, Steel: 0, Grass: 2 },
  Ground: { Flying: 0, Poison: 2, Rock: 2, Bug: 0.5, Steel: 2, Fire: 2, Grass: 0.5, Electric: 2 },
  Rock: { Fighting: 0.5, Flying: 2, Ground: 0.5, Bug: 2, Steel: 0.5, Fire: 2, Ice: 2 },
  Bug: {
    Fighting: 0.5, Flying: 0.5, Poison: 0.5, Ghost: 0.5, Steel: 0.5, Fire: 0.5, Grass: 2, Psychic: 2, Dark: 2,
  },
  Ghost: { Normal: 0, Ghost: 2, Steel: 0.5, Psychic: 2, Dark: 0.5 },
  Steel: { Rock: 2, Steel: 0.5, Fire: 0.5, Water: 0.5, Electric: 0.5, Ice: 2 },
  Fire: { Rock: 0.5, Bug: 2, Steel: 2, Fire: 0.5, Water: 0.5, Grass: 2, Ice: 2, Dragon: 0.5 },
  Water: { Ground: 2, Rock: 2, Fire: 2, Water: 0.5, Grass: 0.5, Dragon: 0.5 },
  Grass: {
    Flying: 0.5, Poison: 0.5, Ground: 2, Rock: 2, Bug: 0.5, Steel: 0.5, Fire: 0.5, Water: 2, Grass: 0.5, Dragon: 0.5,
  },
  Electric: { Flying: 2, Ground: 0, Water: 2, Grass: 0.5, Electric: 0.5, Dragon: 0.5 },
  Psychic: { Fighting: 2, Poison: 2, Steel: 0.5, Psychic: 0.5, Dark: 0 },
  Ice: { Flying: 2, Ground: 2, Steel: 0.5, Fire: 0.5, Water: 0.5, Grass: 2, Ice: 0.5, Dragon: 2 },
  Dragon: { Steel: 0.5, Dragon: 2 },
  Dark: { Fighting: 0.5, Ghost: 2, Steel: 0.5, Psychic: 2, Dark: 0.5 },
};

const chartNames: ReadonlySet<string> = new Set(chartTypeNames);

export const isChartTypeName = (name: string): name is ChartTypeName => chartNames.has(name);

/** The multiplier of an attacking type against a defending type: 2, 0.5, 0 or 1. */
export function typeChart(attacking: ChartTypeName, defending: ChartTypeName): number {
  return chartRows[attacking][defending] ?? 1;
}

export type EffectivenessTone = "immune" | "super" | "resist" | "neutral";

export interface MoveEffectiveness {
  readonly multiplier: number;
  readonly badgeLabel: string;
  readonly zhHint: string;
  readonly tone: EffectivenessTone;
}

export interface MoveEffectivenessInput {
  readonly moveTypeId: number;
  readonly damageClass: DamageClass;
  readonly defenderTypes: readonly string[];
}

function effectivenessOf(product: number): MoveEffectiveness {
  if (product === 0) return { multiplier: 0, badgeLabel: "0×", zhHint: "没有效果", tone: "immune" };
  if (product >= 4) return { multiplier: 4, badgeLabel: "4×", zhHint: "效果绝佳", tone: "super" };
  if (product >= 2) return { multiplier: 2, badgeLabel: "2×", zhHint: "效果绝佳", tone: "super" };
  if (product <= 0.25) return { multiplier: 0.25, badgeLabel: "¼×", zhHint: "效果不好", tone: "resist" };
  if (product <= 0.5) return { multiplier: 0.5, badgeLabel: "½×", zhHint: "效果不好", tone: "resist" };
  return { multiplier: 1, badgeLabel: "1×", zhHint: "有效果", tone: "neutral" };
}

/** The badge of a move against a defender, or undefined when none is shown (status moves, unknown types, no defender types). */
export function moveEffectiveness({ moveTypeId, damageClass, defenderTypes }: MoveEffectivenessInput): MoveEffectiveness | undefined {
  if (damageClass === "status") return undefined;
  const attacking = typeLabels.get(moveTypeId);
  if (attacking === undefined || defenderTypes.length === 0) return undefined;
  const taken = new Set<string>();
  let product = 1;
  for (const entry of defenderTypes) {
    if (entry === "" || taken.has(entry)) continue;
    taken.add(entry);
    if (isChartTypeName(entry)) product *= typeChart(attacking.en, entry);
  }
  return effectivenessOf(product);
}

/** Colours of the badge by tone. */
export const effectivenessToneClasses: Readonly<Record<EffectivenessTone, string>> = {
  super: "bg-emerald-500/20 text-emerald-200 border-emerald-400/60",
  resist: "bg-amber-500/20 text-amber-200 border-amber-400/60",
  immune: "bg-rose-500/20 text-rose-200 border-rose-400/60",
  neutral: "bg-slate-500/20 text-slate-200 border-slate-400/60",
};
