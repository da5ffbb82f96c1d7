/** How a hub row opens its menu: right click, a held touch, or Enter and Space while it has focus. */
import { useEffect, useMemo, useRef, type KeyboardEvent, type MouseEvent } from "react";
import type { MonsterInstance } from "../../protocol/rpg";

export const longPressMs = 420;

export interface LongPressTimer {
  start(open: () => void): void;
  clear(): void;
}

/** The hub's one long-press timer: a new touch replaces the last one's, and it ends with the hub. */
export function useLongPressTimer(): LongPressTimer {
  const handle = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const timer = useMemo<LongPressTimer>(
    () => ({
      start(open) {
        clearTimeout(handle.current);
        handle.current = setTimeout(open, longPressMs);
      },
      clear() {
        clearTimeout(handle.current);
        handle.current = undefined;
      },
    }),
    [],
  );
  useEffect(() => timer.clear, [timer]);
  return timer;
}

const menuKeyCodes: ReadonlySet<string> = new Set(["Enter", "NumpadEnter", "Space"]);

/**
 * Props of a focusable row whose menu opens on a held touch and on Enter or Space; a right click
 * goes to onRightClick (the menu unless told otherwise) and never shows the browser's own menu.
 */
export function menuRowProps(timer: LongPressTimer, openMenu: () => void, onRightClick: (event: MouseEvent) => void = openMenu) {
  return {
    tabIndex: 0,
    onContextMenu: (event: MouseEvent) => {
      event.preventDefault();
      onRightClick(event);
    },
    onTouchStart: () => timer.start(openMenu),
    onTouchEnd: () => timer.clear(),
    onTouchCancel: () => timer.clear(),
    onKeyDown: (event: KeyboardEvent) => {
      // keys on the row's own buttons stay theirs
      if (event.target !== event.currentTarget || !menuKeyCodes.has(event.code)) return;
      event.preventDefault();
      openMenu();
    },
  };
}

/** What a monster row of the party or the PC can open or change besides its own buttons. */
export interface MonsterRowActions {
  readonly timer: LongPressTimer;
  openSlotMenu(monster: MonsterInstance): void;
  openSummary(monster: MonsterInstance): void;
  openRelease(monster: MonsterInstance): void;
  toggleSelected(varnokId: string): void;
}

/** A monster row: Ctrl+right click shows the summary, any other menu gesture the slot menu. */
export function monsterRowProps(actions: MonsterRowActions, monster: MonsterInstance) {
  const openMenu = () => actions.openSlotMenu(monster);
  return menuRowProps(actions.timer, openMenu, (event) => (event.ctrlKey ? actions.openSummary(monster) : openMenu()));
}

/** Whether a click on a row started on one of its own controls, which act by themselves. */
export const fromRowControl = (event: MouseEvent): boolean =>
  event.target instanceof Element && event.target.closest("button, input, select, label") !== null;
