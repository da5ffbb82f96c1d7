import { describe, expect, it } from "vitest";
import { hotbarSlotSchema } from "../../protocol/rpg";
import { monster, monsterId, rpgState } from "../../../tests/web/support/hubFixtures";
import {
  canRegisterHotbar,
  clampDestroyQuantity,
  hotbarSlotOf,
  isCenterMap,
  isMartMap,
  isReleasable,
  partyFollowerId,
  pendingMoveLearn,
} from "./hubRules";
import { isGiveable } from "../summary/monsterSummary";

const a = { id: "a", currentHp: 10 };
const b = { id: "b", currentHp: 0 };
const c = { id: "c", currentHp: 0 };
const boxedOne = { id: "pc", currentHp: 30 };

describe("isReleasable", () => {
  it.each<[string, typeof a, (typeof a)[], number, boolean]>([
    ["the only monster, able", a, [a], 0, false],
    ["the only party member with one in the PC", a, [a], 1, false],
    ["the only able member beside a fainted one", a, [a, b], 0, false],
    ["a fainted member beside an able one", b, [a, b], 0, true],
    ["a fainted member beside another fainted one", b, [b, c], 0, true],
    ["an able member beside another able one", a, [a, { id: "d", currentHp: 1 }], 0, true],
    ["the player's single monster, in the PC", boxedOne, [], 1, false],
    ["a PC monster beside a party of one", boxedOne, [a], 1, true],
    ["a PC monster beside another PC monster", boxedOne, [], 2, true],
  ])("%s: %s", (_case, target, party, pcCount, expected) => {
    expect(isReleasable(target, party, pcCount)).toBe(expected);
  });
});

describe("partyFollowerId", () => {
  const second = monster({ id: monsterId(2), partySlot: 2 });
  const slotOne = monster({ id: monsterId(1), partySlot: 1 });
  it.each<[string, Record<string, unknown>, string | null]>([
    ["the chosen follower", { followerVarnokId: monsterId(2), party: [slotOne, second] }, monsterId(2)],
    ["followers switched off", { followerEnabled: false, party: [slotOne] }, null],
    ["no choice: the member in slot 1", { followerVarnokId: null, party: [second, slotOne] }, monsterId(1)],
    ["no choice, no slot 1: the first member", { followerVarnokId: null, party: [second] }, monsterId(2)],
    ["no choice and no party", { followerVarnokId: null, party: [] }, null],
  ])("%s", (_case, change, expected) => {
    expect(partyFollowerId(rpgState(change))).toBe(expected);
  });

  it("has none without an RPG state", () => {
    expect(partyFollowerId(null)).toBeNull();
  });
});

describe("pendingMoveLearn", () => {
  it("takes the first member in party order with a pending move, and its first move", () => {
    const waiting = monster({ id: monsterId(2), pendingLearnMoves: [33, 44] });
    const later = monster({ id: monsterId(3), pendingLearnMoves: [55] });
    expect(pendingMoveLearn([monster(), waiting, later])).toEqual({ member: waiting, moveId: 33 });
    expect(pendingMoveLearn([monster()])).toBeNull();
  });
});

describe("clampDestroyQuantity", () => {
  it.each<[string, number, number]>([
    ["0", 5, 1],
    ["-3", 5, 1],
    ["abc", 5, 1],
    ["", 5, 1],
    ["3", 5, 3],
    ["12", 5, 5],
    ["2.7", 5, 2],
    ["0.5", 5, 1],
    ["1e3", 5000, 1000],
    ["Infinity", 7, 7],
    ["20000", 12000, 9999],
    ["12000", 12000, 9999],
  ])("%j of %i held gives %i", (entered, held, expected) => {
    expect(clampDestroyQuantity(entered, held)).toBe(expected);
  });
});

describe("item rules of the bag", () => {
  it.each<[number, "general" | "battle", boolean]>([
    [17, "general", true],
    [17, "battle", true],
    [76, "general", true],
    [76, "battle", false],
    [4, "general", false],
    [4, "battle", true],
    [55, "battle", true],
    // no row in the embedded table: never registered, whatever its id set says
    [999, "general", false],
  ])("item %i on the %s hotbar: %s", (itemId, kind, expected) => {
    expect(canRegisterHotbar(itemId, kind)).toBe(expected);
  });

  it("cannot give key items or cosmetics", () => {
    expect(isGiveable({ category: "key_items" })).toBe(false);
    expect(isGiveable({ category: "cosmetics" })).toBe(false);
    expect(isGiveable({ category: "medicine" })).toBe(true);
  });

  it("finds the first slot of each hotbar in the record's order", () => {
    const slots = [
      { slotKind: "battle", slotIndex: 4, itemId: 17 },
      { slotKind: "general", slotIndex: 7, itemId: 17 },
      { slotKind: "general", slotIndex: 2, itemId: 17 },
    ].map((slot) => hotbarSlotSchema.parse({ ...slot, quantity: 1, category: "medicine" }));
    expect(hotbarSlotOf(slots, 17, "general")).toBe(7);
    expect(hotbarSlotOf(slots, 17, "battle")).toBe(4);
    expect(hotbarSlotOf(slots, 18, "general")).toBeUndefined();
  });
});

describe("map kinds", () => {
  it.each<[string, boolean, boolean]>([
    ["MAP_FERROW_CITY_VARNOK_CENTER_1F", true, false],
    ["MAP_FERROW_CITY_VARNOK_CENTER_2F", false, false],
    ["MAP_FERROW_CITY_MART", false, true],
    ["MAP_FERROW_CITY", false, false],
  ])("%s", (mapId, center, mart) => {
    expect([isCenterMap(mapId), isMartMap(mapId)]).toEqual([center, mart]);
  });
});

