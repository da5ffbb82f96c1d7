/** The player's choices in a battle: the action bodies, the tabs on offer, the item lists and the forfeit rule. */
import { formatKeyCode, type KeybindActionId, type KeybindingConfig } from "../../overworld/keybindings";
import type { BattleAction, BattlePartyMember, BattleState } from "../../protocol/battle";
import { isBallItem, isBattleItem, isBerryItem, isMedicineItem } from "../../protocol/items";
import type { BagItem, HotbarSlot } from "../../protocol/rpg";

// Each body carries exactly its own keys; an optional target is left out, never sent as null.
export const moveAction = (moveSlotIndex: number): BattleAction => ({ actionType: "move", moveSlotIndex });
export const switchAction = (partySlotIndex: number): BattleAction => ({ actionType: "switch", partySlotIndex });
export const runAction = (): BattleAction => ({ actionType: "run" });
export const forfeitAction = (): BattleAction => ({ actionType: "forfeit" });

export function bagItemAction(itemId: number, targetPartySlotIndex?: number): BattleAction {
  return targetPartySlotIndex === undefined
    ? { actionType: "bag_item", itemId }
    : { actionType: "bag_item", itemId, targetPartySlotIndex };
}

export function hotbarAction(slotIndex: number, targetPartySlotIndex?: number): BattleAction {
  return targetPartySlotIndex === undefined
    ? { actionType: "hotbar_slot", slotIndex }
    : { actionType: "hotbar_slot", slotIndex, targetPartySlotIndex };
}

export type BattleTab = "moves" | "switch" | "bag_balls" | "bag_items" | "battle_hotbar";

/** The tabs the live state offers, in order. */
export function availableTabs(battle: BattleState): BattleTab[] {
  const tabs: BattleTab[] = [];
  if (battle.requestState === "move") tabs.push("moves");
  tabs.push("switch");
  if (battle.canUseBag && battle.kind === "wild") tabs.push("bag_balls");
  if (battle.canUseBag) tabs.push("bag_items", "battle_hotbar");
  return tabs;
}

/** The tab to show after `requestState` changed from `previous`. */
export function tabAfterRequestChange(tab: BattleTab, requestState: BattleState["requestState"]): BattleTab {
  if (requestState === "switch") return "switch";
  if (requestState === "move" && tab === "switch") return "moves";
  return tab;
}

export const ballItems = (battle: BattleState): BagItem[] =>
  (battle.usableBagItems ?? []).filter((item) => isBallItem(item.itemId));

export const bagTabItems = (battle: BattleState): BagItem[] =>
  (battle.usableBagItems ?? []).filter(
    (item) => isMedicineItem(item.itemId) || isBattleItem(item.itemId) || isBerryItem(item.itemId),
  );

export const totalQuantity = (items: readonly BagItem[]): number => items.reduce((sum, item) => sum + item.quantity, 0);

/** Filled battle hotbar slots by index; a later entry for the same index wins. */
export function battleHotbar(battle: BattleState): ReadonlyMap<number, HotbarSlot> {
  const slots = new Map<number, HotbarSlot>();
  for (const slot of battle.battleHotbarSlots ?? []) {
    if (slot.slotKind === "battle") slots.set(slot.slotIndex, slot);
  }
  return slots;
}

const revivalItemIds: ReadonlySet<number> = new Set([28, 29]);

/** Revival items go to fainted members only, every other item to conscious ones. */
export const canTargetMember = (itemId: number, member: BattlePartyMember): boolean =>
  revivalItemIds.has(itemId) ? member.fainted : !member.fainted;

export interface ForfeitOffer {
  readonly enabled: boolean;
}

/** Trainer and duel battles can be forfeited from `minForfeitTurn` on; wild battles never (`canForfeit` is not consulted). */
export function forfeitOffer(battle: BattleState): ForfeitOffer | undefined {
  if (battle.kind === "wild") return undefined;
  return { enabled: battle.turn >= battle.minForfeitTurn };
}

/** The corner label of a battle hotbar slot: the first bound key, else the slot number. */
export function hotbarKeyLabel(slotIndex: number, keybindings: KeybindingConfig | undefined): string {
  const action = `hotbar_${slotIndex}`;
  const codes = keybindings !== undefined && Object.hasOwn(keybindings.bindings, action)
    ? keybindings.bindings[action as KeybindActionId]
    : undefined;
  const first = codes?.[0];
  return first ? formatKeyCode(first) : String(slotIndex);
}
