/** Item rules: bag pockets, item-id sets, and which items fit which hotbar or work in battle. */
import { enumeration, type EnumValue } from "./receipt";

export const ItemPocket = enumeration(["items", "key_items", "cosmetics", "medicine", "battle_items", "berries"]);
export type ItemPocket = EnumValue<typeof ItemPocket>;

/** The overworld hotbar ("general") and the battle hotbar. */
export const HotbarSlotKind = enumeration(["general", "battle"]);
export type HotbarSlotKind = EnumValue<typeof HotbarSlotKind>;

export interface ItemPocketSpec {
  readonly id: ItemPocket;
  readonly stringId: number;
  readonly labelZh: string;
  readonly labelEn: string;
  /** reserved for a later phase: the bag shows a placeholder in its place */
  readonly phase2Placeholder?: true;
}

/** The bag's tabs, in order. */
export const itemPockets: readonly ItemPocketSpec[] = Object.freeze([
  { id: "items", stringId: 1401, labelZh: "道具", labelEn: "Items" },
  { id: "key_items", stringId: 1402, labelZh: "重要道具", labelEn: "Key Items" },
  { id: "cosmetics", stringId: 1403, labelZh: "时装", labelEn: "Cosmetics", phase2Placeholder: true },
  { id: "medicine", stringId: 1404, labelZh: "药品", labelEn: "Medicine" },
  { id: "battle_items", stringId: 1405, labelZh: "战斗道具", labelEn: "Battle Items" },
  { id: "berries", stringId: 1406, labelZh: "树果", labelEn: "Berries" },
]);

const idRange = (first: number, last: number): number[] =>
  Array.from({ length: last - first + 1 }, (_, i) => first + i);

/** Capture items. */
export const ballItemIds: ReadonlySet<number> = new Set([1, 2, 3, 4]);
export const medicineItemIds: ReadonlySet<number> = new Set(idRange(17, 29));
export const battleItemIds: ReadonlySet<number> = new Set(idRange(55, 64));
export const berryItemIds: ReadonlySet<number> = new Set([126, 127, 128, 129, 130, 132, 134, 135]);
/** Used on the map; item 343 teaches a move, so its use names a target monster and the move slot to replace. */
export const fieldItemIds: ReadonlySet<number> = new Set([76, 77, 78, 79, 343]);

export const isBallItem = (itemId: number): boolean => ballItemIds.has(itemId);
export const isMedicineItem = (itemId: number): boolean => medicineItemIds.has(itemId);
export const isBattleItem = (itemId: number): boolean => battleItemIds.has(itemId);
export const isBerryItem = (itemId: number): boolean => berryItemIds.has(itemId);

export const isFieldUsableItem = (itemId: number): boolean =>
  isMedicineItem(itemId) || isBerryItem(itemId) || fieldItemIds.has(itemId);

export const isBattleUsableItem = (itemId: number): boolean =>
  isBallItem(itemId) || isMedicineItem(itemId) || isBattleItem(itemId) || isBerryItem(itemId);

/** Whether an item may sit on a hotbar of the given kind. */
export function isHotbarEligible(item: { readonly itemId: number }, slotKind: HotbarSlotKind): boolean {
  return slotKind === "battle" ? isBattleUsableItem(item.itemId) : isFieldUsableItem(item.itemId);
}
