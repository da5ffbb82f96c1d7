import { describe, expect, it } from "vitest";
import {
  ballItemIds,
  battleItemIds,
  berryItemIds,
  isBattleUsableItem,
  isFieldUsableItem,
  isHotbarEligible,
  ItemPocket,
  itemPockets,
  medicineItemIds,
} from "./items";

describe("item rules", () => {
  it.each([
    [4, true, false],
    [17, true, true],
    [55, true, false],
    [76, false, true],
    [343, false, true],
    [126, true, true],
    [131, false, false],
    [5, false, false],
  ])("item %s: battle %s, general %s", (itemId, battle, general) => {
    expect(isHotbarEligible({ itemId }, "battle")).toBe(battle);
    expect(isHotbarEligible({ itemId }, "general")).toBe(general);
  });

  it("has the set sizes of the rules", () => {
    expect([ballItemIds.size, medicineItemIds.size, battleItemIds.size, berryItemIds.size]).toEqual([4, 13, 10, 8]);
    expect(isBattleUsableItem(29) && !isBattleUsableItem(30) && isFieldUsableItem(79)).toBe(true);
  });

  it("lists the pockets in tab order with the later-phase placeholder", () => {
    expect(itemPockets.map((p) => p.id)).toEqual(ItemPocket.values);
    expect(itemPockets.map((p) => p.stringId)).toEqual([1401, 1402, 1403, 1404, 1405, 1406]);
    expect(itemPockets.filter((p) => p.phase2Placeholder).map((p) => p.id)).toEqual(["cosmetics"]);
  });
});
