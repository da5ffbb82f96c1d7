/** The PC boxes as the hub shows them: box count and names, the local view orders and what a sort persists. */
import { statSum } from "../summary/monsterSummary";
import type { MonsterInstance, PcSortCriterion, PcState } from "../../protocol/rpg";
import { monsterName } from "../../data/gameNames";

export type PcView = "slot" | "level" | "dex" | "iv_total" | "name";

export const pcViews: readonly { readonly id: PcView; readonly label: string }[] = [
  { id: "slot", label: "视图/排序依据：默认槽位" },
  { id: "level", label: "按等级降序 (2330)" },
  { id: "dex", label: "按图鉴编号 (2331)" },
  { id: "iv_total", label: "按个体值总和 (2334)" },
  { id: "name", label: "按名称 (2336)" },
];

/** The criterion the server sorts by when the user persists the view shown. */
export function pcSortCriterion(view: PcView): PcSortCriterion {
  if (view === "dex") return "species_id";
  if (view === "slot") return "level";
  return view;
}

export const ivTotal = (monster: Pick<MonsterInstance, "ivs">): number => statSum(monster.ivs);

/** Boxes offered before the server has sent its PC state. */
const defaultBoxCount = 8;

export const pcBoxCount = (pc: PcState | null): number => pc?.unlockedBoxes ?? defaultBoxCount;

/** The box's own name; none for a missing or empty entry. */
export function pcBoxName(pc: PcState | null, box: number): string | undefined {
  const key = String(box);
  if (pc === null || !Object.hasOwn(pc.boxNames, key)) return undefined;
  return pc.boxNames[key] || undefined;
}

const zhCollator = new Intl.Collator("zh-Hans");
const boxSlotOf = (monster: MonsterInstance): number => monster.boxSlot ?? 0;

type Order = (a: MonsterInstance, b: MonsterInstance) => number;

const viewOrders: Readonly<Record<PcView, Order>> = {
  slot: (a, b) => boxSlotOf(a) - boxSlotOf(b),
  level: (a, b) => b.level - a.level || a.speciesId - b.speciesId,
  dex: (a, b) => a.speciesId - b.speciesId || b.level - a.level,
  iv_total: (a, b) => ivTotal(b) - ivTotal(a),
  name: (a, b) => zhCollator.compare(monsterName(a), monsterName(b)),
};

/** The monsters of one box in the view's order; ties keep the order of the PC state (the sort is stable). */
export function boxMonsters(pc: PcState | null, box: number, view: PcView): MonsterInstance[] {
  const inBox = (pc?.varnok ?? []).filter((monster) => monster.boxIndex === box);
  return inBox.sort(viewOrders[view]);
}
