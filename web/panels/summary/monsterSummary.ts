/** Values the monster summary derives from a monster record. */
import { mapDisplayName } from "../../data/displayName";
import type { BagItem, MonsterStats } from "../../protocol/rpg";

export const statRows: readonly { readonly key: keyof MonsterStats; readonly label: string }[] = [
  { key: "hp", label: "HP" },
  { key: "atk", label: "攻击" },
  { key: "def", label: "防御" },
  { key: "spa", label: "特攻" },
  { key: "spd", label: "特防" },
  { key: "spe", label: "速度" },
];

export const defaultFriendship = 70;
const maxFriendship = 255;
const maxIv = 31;

/** A whole percentage, halves up, at most 100. */
const percentOf = (value: number, whole: number): number => Math.min(100, Math.round((value / whole) * 100));

export const summaryHpPercent = (currentHp: number, maxHp: number): number =>
  maxHp <= 0 ? 0 : percentOf(Math.max(0, currentHp), maxHp);

export const friendshipBarPercent = (friendship: number): number => percentOf(friendship, maxFriendship);

export const ivBarPercent = (iv: number): number => percentOf(iv, maxIv);

export const statSum = (stats: MonsterStats): number => statRows.reduce((sum, row) => sum + stats[row.key], 0);

/** The map's Chinese name, the id itself for an unknown map, the region without one. */
export function metPlaceName(metMapId: string | undefined): string {
  return metMapId === undefined ? "velmora地区" : mapDisplayName(metMapId);
}

const notGiveablePockets: ReadonlySet<string> = new Set(["key_items", "cosmetics"]);
export const isGiveable = (item: Pick<BagItem, "category">): boolean => !notGiveablePockets.has(item.category);

export const giveableBagItems = (bag: readonly BagItem[]): BagItem[] => bag.filter(isGiveable);
