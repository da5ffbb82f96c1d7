import { createPresetKeybindings, formatKeyCode } from "../../overworld/keybindings";
import { describe, expect, it } from "vitest";
import { battlePartyMemberFixture, hotbarSlotFixture } from "../../../tests/server/roomFixtures";
import { battlePartyMemberSchema } from "../../protocol/battle";
import { battleState } from "../../../tests/web/support/battleFixtures";
import {
  availableTabs,
  bagItemAction,
  bagTabItems,
  ballItems,
  battleHotbar,
  canTargetMember,
  forfeitOffer,
  hotbarAction,
  hotbarKeyLabel,
  tabAfterRequestChange,
  type BattleTab,
} from "./battleChoices";

const bagItem = (itemId: number, quantity = 1) => ({ itemId, quantity, category: "items", sellUnitPrice: 0 });

describe("action bodies", () => {
  it("leave an absent target out rather than null", () => {
    expect(Object.keys(bagItemAction(55))).toEqual(["actionType", "itemId"]);
    expect(bagItemAction(17, 2)).toEqual({ actionType: "bag_item", itemId: 17, targetPartySlotIndex: 2 });
    expect(Object.keys(hotbarAction(3))).toEqual(["actionType", "slotIndex"]);
    expect(hotbarAction(3, 1)).toEqual({ actionType: "hotbar_slot", slotIndex: 3, targetPartySlotIndex: 1 });
  });
});

describe("availableTabs", () => {
  it.each<[string, Record<string, unknown>, BattleTab[]]>([
    ["a wild move request with the bag", {}, ["moves", "switch", "bag_balls", "bag_items", "battle_hotbar"]],
    ["a trainer battle", { kind: "trainer" }, ["moves", "switch", "bag_items", "battle_hotbar"]],
    ["a switch request without the bag", { requestState: "switch", canUseBag: false }, ["switch"]],
  ])("%s", (_, change, tabs) => {
    expect(availableTabs(battleState(change))).toEqual(tabs);
  });

  it.each<[BattleTab, "move" | "switch" | "wait" | "finished", BattleTab]>([
    ["moves", "switch", "switch"],
    ["switch", "move", "moves"],
    ["bag_items", "move", "bag_items"],
    ["bag_items", "wait", "bag_items"],
  ])("follows a new request: %s then %s gives %s", (tab, request, next) => {
    expect(tabAfterRequestChange(tab, request)).toBe(next);
  });
});

describe("item lists", () => {
  const state = battleState({
    usableBagItems: [bagItem(1, 2), bagItem(4, 3), bagItem(17), bagItem(29), bagItem(55), bagItem(126), bagItem(76)],
    battleHotbarSlots: [
      { ...hotbarSlotFixture(), slotKind: "battle", slotIndex: 2, itemId: 17 },
      { ...hotbarSlotFixture(), slotKind: "general", slotIndex: 3 },
      { ...hotbarSlotFixture(), slotKind: "battle", slotIndex: 2, itemId: 55 },
    ],
  });

  it("splits capture items from medicine, battle items and berries", () => {
    expect(ballItems(state).map((item) => item.itemId)).toEqual([1, 4]);
    expect(bagTabItems(state).map((item) => item.itemId)).toEqual([17, 29, 55, 126]);
  });

  it("keys the battle hotbar by slot, the later entry winning", () => {
    const slots = battleHotbar(state);
    expect([...slots.keys()]).toEqual([2]);
    expect(slots.get(2)?.itemId).toBe(55);
  });

  it.each<[number, boolean, boolean]>([
    [28, true, true],
    [29, false, false],
    [17, true, false],
    [126, false, true],
  ])("item %i on a member fainted=%s: %s", (itemId, fainted, allowed) => {
    const member = battlePartyMemberSchema.parse({ ...battlePartyMemberFixture(), fainted });
    expect(canTargetMember(itemId, member)).toBe(allowed);
  });
});

describe("forfeitOffer", () => {
  it.each<[string, Record<string, unknown>, { enabled: boolean } | undefined]>([
    ["wild, whatever canForfeit says", { kind: "wild", canForfeit: true, turn: 9 }, undefined],
    ["trainer on turn 1 with the default minimum", { kind: "trainer", turn: 1 }, { enabled: false }],
    ["trainer on turn 2", { kind: "trainer", turn: 2 }, { enabled: true }],
    ["duel before its own minimum", { kind: "pvp_duel", turn: 4, minForfeitTurn: 5 }, { enabled: false }],
  ])("%s", (_, change, offer) => {
    expect(forfeitOffer(battleState(change))).toEqual(offer);
  });
});

describe("hotbarKeyLabel", () => {
  const bound = (codes: string[]) => {
    const classic = createPresetKeybindings("varnmmo_classic");
    return { ...classic, bindings: { ...classic.bindings, hotbar_4: codes } };
  };
  it.each<[string, Parameters<typeof hotbarKeyLabel>[1], string]>([
    ["the first bound key, as its label", bound(["KeyQ", "Digit4"]), "Q"],
    ["a named key", bound(["Space"]), formatKeyCode("Space")],
    ["no key bound: the slot number", bound([]), "4"],
    ["no keybindings: the slot number", undefined, "4"],
  ])("%s", (_, keybindings, label) => {
    expect(hotbarKeyLabel(4, keybindings)).toBe(label);
  });
});
