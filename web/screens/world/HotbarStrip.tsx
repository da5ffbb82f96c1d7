/** The general hotbar under the world: nine slots, click to use, right click or long press for the slot menu. */
import { useEffect, useRef, useState, type TouchEvent } from "react";
import type { KeybindingConfig } from "../../overworld/keybindings";
import { hotbarKeyLabel } from "../../panels/battle/battleChoices";
import { itemName } from "../../data/gameNames";
import type { ItemPocket } from "../../protocol/items";
import type { HotbarSlot } from "../../protocol/rpg";
import type { ClientSettings } from "../../settings/clientSettings";
import { PixelIcon, type HudIconKind } from "../../ui/PixelIcon";

export interface HotbarStripProps {
  slots: readonly HotbarSlot[];
  keybindings: KeybindingConfig;
  mobileSettings: ClientSettings["mobile"];
  hudOpacity?: number;
  onTriggerSlot(slotIndex: number): void;
  onUnregisterSlot(slotIndex: number): void;
}

export const longPressMs = 420;
const slotIndexes = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

const categoryIcons: ReadonlyMap<ItemPocket, HudIconKind> = new Map([
  ["medicine", "shield"],
  ["battle_items", "battle"],
  ["berries", "shunnet"],
  ["key_items", "summary"],
]);

function slotTitle(index: number, key: string, slot: HotbarSlot | undefined): string {
  if (slot === undefined) return `快捷键#${index} [${key}]：空槽（在背包右键道具注册）`;
  return `快捷键#${index} [${key}]：${itemName(slot.itemId)} ×${slot.quantity}（左键使用，右键/长按取下）`;
}

function SlotMenu(props: { slot: HotbarSlot; onUse(): void; onUnregister(): void; onClose(): void }) {
  const name = itemName(props.slot.itemId);
  return (
    <div role="menu" className="absolute bottom-full left-0 z-20 mb-1 flex w-40 flex-col gap-1 rounded border border-slate-600 bg-slate-950 p-2 text-sm">
      <span className="text-slate-300">{`快捷键#${props.slot.slotIndex} · ${name}`}</span>
      <button type="button" role="menuitem" className="rounded bg-sky-800 px-2 py-0.5 text-left" onClick={props.onUse}>
        {`使用${name}`}
      </button>
      <button type="button" role="menuitem" className="rounded bg-rose-900 px-2 py-0.5 text-left" onClick={props.onUnregister}>
        {`取下${name}`}
      </button>
      <button type="button" role="menuitem" className="rounded bg-slate-700 px-2 py-0.5 text-left" onClick={props.onClose}>
        取消
      </button>
    </div>
  );
}

export function HotbarStrip(props: HotbarStripProps) {
  const [menuSlot, setMenuSlot] = useState<number | undefined>(undefined);
  const pressTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  /** the touch that is still down opened the menu: what its end would trigger is the hold's own */
  const holdOpened = useRef(false);
  const stopPress = () => {
    clearTimeout(pressTimer.current);
    pressTimer.current = undefined;
  };
  const closeMenu = () => {
    holdOpened.current = false;
    setMenuSlot(undefined);
  };
  const endTouch = (event: TouchEvent) => {
    stopPress();
    // no click after the hold: it would use the slot and close the menu the hold just opened
    if (holdOpened.current && event.cancelable) event.preventDefault();
    holdOpened.current = false;
  };
  useEffect(() => stopPress, []);

  const general = new Map(props.slots.filter((slot) => slot.slotKind === "general").map((slot) => [slot.slotIndex, slot]));
  const { hotbarVertical, hotbarSwapParty } = props.mobileSettings;

  return (
    <section
      aria-label="快捷键栏"
      className={`gap-1.5 ${hotbarVertical ? "flex w-28 flex-col" : "grid w-full grid-cols-[auto_repeat(9,minmax(0,1fr))] items-center"} ${hotbarSwapParty ? "self-end" : "self-start"}`}
      style={{ opacity: props.hudOpacity ?? 1 }}
    >
      <h3 className="flex items-center gap-1 text-sm font-semibold text-slate-200">
        <PixelIcon kind="bolt" size={14} />
        快捷键栏
      </h3>
      {slotIndexes.map((index) => {
        const slot = general.get(index);
        const key = hotbarKeyLabel(index, props.keybindings);
        const filled = slot !== undefined;
        return (
          <div key={index} className="relative">
            <button
              type="button"
              title={slotTitle(index, key, slot)}
              className={`flex h-14 w-full flex-col justify-between rounded border px-1.5 py-1 text-left text-xs ${filled ? "border-sky-600 bg-slate-800 text-slate-100" : "border-slate-700 bg-slate-900 text-slate-500"}`}
              onClick={() => {
                if (!filled) return;
                closeMenu();
                props.onTriggerSlot(index);
              }}
              onContextMenu={(event) => {
                event.preventDefault();
                // the browser's own long-press menu during a hold that already opened ours
                if (holdOpened.current) return;
                if (filled) setMenuSlot(menuSlot === index ? undefined : index);
              }}
              onTouchStart={() => {
                holdOpened.current = false;
                if (!filled) return;
                stopPress();
                pressTimer.current = setTimeout(() => {
                  holdOpened.current = true;
                  setMenuSlot(index);
                }, longPressMs);
              }}
              onTouchEnd={endTouch}
              onTouchCancel={endTouch}
            >
              <span className="font-mono text-[10px] text-amber-300">{key}</span>
              {filled ? (
                <span className="flex items-start gap-1">
                  <PixelIcon kind={categoryIcons.get(slot.category) ?? "bag"} size={12} className="mt-px" />
                  <span className="line-clamp-2 leading-tight">{`${itemName(slot.itemId)} ×${slot.quantity}`}</span>
                </span>
              ) : (
                <span>空</span>
              )}
            </button>
            {filled && menuSlot === index && (
              <SlotMenu
                slot={slot}
                onUse={() => {
                  closeMenu();
                  props.onTriggerSlot(index);
                }}
                onUnregister={() => {
                  closeMenu();
                  props.onUnregisterSlot(index);
                }}
                onClose={closeMenu}
              />
            )}
          </div>
        );
      })}
    </section>
  );
}
