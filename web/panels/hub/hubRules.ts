/** What the RPG hub derives from the records before it shows a party member, a bag item or a button. */
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import { isHotbarEligible, type HotbarSlotKind } from "../../protocol/items";
import type { BagItem, HotbarSlot, MonsterInstance, RpgState } from "../../protocol/rpg";

export const isCenterMap = (mapId: string): boolean => mapId.endsWith("_VARNOK_CENTER_1F");
export const isMartMap = (mapId: string): boolean => mapId.endsWith("_MART");

/** The party member walking behind the player: the chosen one, else slot 1, else the first; none when switched off. */
export function partyFollowerId(state: RpgState | null): string | null {
  if (state === null || !state.followerEnabled) return null;
  if (state.followerVarnokId) return state.followerVarnokId;
  return (state.party.find((member) => member.partySlot === 1) ?? state.party[0])?.id ?? null;
}

type HpRecord = Pick<MonsterInstance, "id" | "currentHp">;

/**
 * The player keeps at least one monster, and a party keeps a member and one that can fight.
 * The server refuses the same releases; the hub only greys them out.
 */
export function isReleasable(monster: HpRecord, party: readonly HpRecord[], pcMonsterCount: number): boolean {
  const partySize = party.length;
  if (partySize + pcMonsterCount <= 1 && partySize <= 1) return false;
  if (!party.some((member) => member.id === monster.id)) return true;
  if (partySize <= 1) return false;
  const able = party.filter((member) => member.currentHp > 0).length;
  return !(monster.currentHp > 0 && able <= 1);
}

export interface PendingMoveLearn {
  readonly member: MonsterInstance;
  readonly moveId: number;
}

/** The first party member waiting to learn a move, with the first such move. */
export function pendingMoveLearn(party: readonly MonsterInstance[]): PendingMoveLearn | null {
  for (const member of party) {
    const moveId = member.pendingLearnMoves[0];
    if (moveId !== undefined) return { member, moveId };
  }
  return null;
}

/** Repel-like items that act on the whole party at once. */
const instantUseItemIds: ReadonlySet<number> = new Set([76, 77, 78, 79]);
export const isInstantUseItem = (itemId: number): boolean => instantUseItemIds.has(itemId);

const hasItemRow = (itemId: number): boolean => Object.hasOwn(offlineGameDatabase.items, String(itemId));

/** Only items the embedded table knows may be registered, and only on a hotbar that can use them. */
export const canRegisterHotbar = (itemId: number, slotKind: HotbarSlotKind): boolean =>
  hasItemRow(itemId) && isHotbarEligible({ itemId }, slotKind);

/** The first slot of the given hotbar, in the record's order, that holds the item. */
export function hotbarSlotOf(slots: readonly HotbarSlot[], itemId: number, slotKind: HotbarSlotKind): number | undefined {
  return slots.find((slot) => slot.itemId === itemId && slot.slotKind === slotKind)?.slotIndex;
}

/** The most one destroy request may carry. */
export const maxDestroyQuantity = 9999;

/**
 * A destroy quantity typed by the user: a whole number from 1 to the held quantity, never above what
 * one request may carry; text that is no number counts as 1 and fractions are cut to whole numbers.
 */
export function clampDestroyQuantity(entered: string, held: number): number {
  const value = Number(entered);
  const whole = Number.isNaN(value) ? 1 : Math.floor(value);
  return Math.max(1, Math.min(held, maxDestroyQuantity, whole));
}
