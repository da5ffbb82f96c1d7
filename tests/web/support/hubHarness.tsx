/** The hub under test: every callback a spy, and the calls they received, in order, as [name, ...arguments]. */
import { act } from "react";
import { vi, type Mock } from "vitest";
import { ids } from "../../server/fixtures";
import { pcState, rpgState } from "./hubFixtures";
import type { HubPlayer, RpgHubPanelProps } from "../../../web/panels/hub/hubTypes";

const callbackNames = [
  "onChangeTab", "onDismissInvite", "onReorderParty", "onReleaseVarnok", "onSetFollowerVarnok", "onHideFollowerVarnok",
  "onUseBagItem", "onDestroyBagItem", "onRegisterHotbarSlot", "onUnregisterHotbarSlot", "onMartBuy", "onMartSell",
  "onNurseMirethHeal", "onOpenPcStorage", "onPcTransfer", "onResolveMoveLearn", "onSendPvpChallenge",
  "onRespondPvpChallenge", "onSpectateBattle", "onStartWhisperPlayer", "onCopyPlayerName", "onAddFriendPlayer",
  "onRemoveFriendPlayer", "onBlockPlayer", "onUnblockPlayer", "onInviteGuildPlayer", "onGiveHeldItem",
  "onTakeHeldItem", "onBatchMovePcVarnok", "onSortPcBoxes", "onRenamePcBox",
] as const;

type CallbackName = (typeof callbackNames)[number];

export type HubUnderTest = RpgHubPanelProps & { readonly calls: () => unknown[][] };

export function hubProps(change: Partial<RpgHubPanelProps> = {}): HubUnderTest {
  const log: unknown[][] = [];
  const spies = Object.fromEntries(
    callbackNames.map((name) => [name, vi.fn((...args: unknown[]) => void log.push([name, ...args]))]),
  ) as Record<CallbackName, Mock>;
  return {
    openTab: "party",
    mapId: "MAP_CORVIN_TOWN",
    localCharacterId: ids.character,
    onlinePlayers: [],
    rpgState: rpgState(),
    pcState: pcState(),
    incomingInvite: null,
    friendCharacterIds: new Set(),
    blockedCharacterIds: new Set(),
    canInviteToGuild: false,
    ...spies,
    ...change,
    calls: () => log,
  };
}

export const centerMap = "MAP_FERROW_CITY_VARNOK_CENTER_1F";
export const martMap = "MAP_FERROW_CITY_MART";

export function player(change: Partial<HubPlayer> = {}): HubPlayer {
  return {
    characterId: ids.friend,
    name: "莉娜",
    x: 4,
    y: 7,
    leadSpeciesId: 0,
    battleMode: "none",
    battleRoomId: "",
    ...change,
  };
}

type Modifiers = Pick<MouseEventInit, "shiftKey" | "ctrlKey" | "altKey">;

export function clickWith(element: Element, modifiers: Modifiers = {}): void {
  act(() => {
    element.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, ...modifiers }));
  });
}

export function rightClick(element: Element, modifiers: Modifiers = {}): MouseEvent {
  const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, ...modifiers });
  act(() => {
    element.dispatchEvent(event);
  });
  return event;
}

export function touch(element: Element, type: "touchstart" | "touchend" | "touchcancel"): void {
  act(() => {
    element.dispatchEvent(new Event(type, { bubbles: true, cancelable: true }));
  });
}

/** Sets a field's value as typing would, so that React hears it. */
export function enter(field: HTMLInputElement | HTMLSelectElement, value: string): void {
  const prototype = field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  const setValue = Object.getOwnPropertyDescriptor(prototype, "value")?.set;
  act(() => {
    setValue?.call(field, value);
    field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
  });
}

export const row = (label: string): HTMLElement => {
  const found = document.querySelector<HTMLElement>(`li[aria-label="${label}"]`);
  if (found === null) throw new Error(`no row ${label}`);
  return found;
};

export const dialog = (label: string): HTMLElement | null => document.querySelector(`[role=dialog][aria-label="${label}"]`);
