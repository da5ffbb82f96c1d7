/** The menu of a bag item (use, hotbars, destroy, give) and the two-step destroy dialog. */
import { useState } from "react";
import { isFieldUsableItem, type HotbarSlotKind } from "../../protocol/items";
import type { BagItem, HotbarSlot } from "../../protocol/rpg";
import { itemName } from "../../data/gameNames";
import { canRegisterHotbar, clampDestroyQuantity, hotbarSlotOf, maxDestroyQuantity } from "./hubRules";
import { isGiveable } from "../summary/monsterSummary";
import type { RpgHubPanelProps } from "./hubTypes";
import { Chip, HubButton, HubDialog } from "./hubUi";

const hotbarSlotIndexes = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

const hotbarGroups: readonly { readonly kind: HotbarSlotKind; readonly heading: string; readonly unregister: string }[] = [
  { kind: "general", heading: "注册到通用快捷键 (#1..9)", unregister: "取消注册" },
  { kind: "battle", heading: "注册对战快捷键 (#1..9)", unregister: "取消注册对战" },
];

export interface HubBagMenuProps extends Pick<RpgHubPanelProps, "onRegisterHotbarSlot" | "onUnregisterHotbarSlot"> {
  item: BagItem;
  hotbarSlots: readonly HotbarSlot[];
  onUse: () => void;
  onGive: () => void;
  onDestroy: () => void;
  onClose: () => void;
}

export function HubBagMenu({ item, hotbarSlots, onUse, onGive, onDestroy, onClose, ...intents }: HubBagMenuProps) {
  const choose = (action: () => void) => () => {
    action();
    onClose();
  };
  const giveable = isGiveable(item);
  return (
    <HubDialog
      label="道具操作菜单"
      title={
        <span className="flex flex-wrap items-center gap-2">
          {itemName(item.itemId)} ×{item.quantity}
          {item.destroyable ? null : <Chip>不可销毁</Chip>}
          {item.tradeable ? null : <Chip>不可交易</Chip>}
        </span>
      }
      onClose={onClose}
    >
      <div className="flex flex-col gap-3">
        {isFieldUsableItem(item.itemId) ? (
          <HubButton tone="accent" onClick={choose(onUse)}>
            使用
          </HubButton>
        ) : null}
        {hotbarGroups.map(({ kind, heading, unregister }) => {
          const held = hotbarSlotOf(hotbarSlots, item.itemId, kind);
          const eligible = canRegisterHotbar(item.itemId, kind);
          return (
            <div key={kind} role="group" aria-label={heading} className="space-y-1">
              <p className="text-xs text-slate-300">{heading}</p>
              <div className="flex flex-wrap gap-1">
                {hotbarSlotIndexes.map((slot) => (
                  <HubButton
                    key={slot}
                    className="w-8 px-0"
                    disabled={!eligible}
                    active={held === slot}
                    aria-pressed={held === slot}
                    onClick={choose(() => intents.onRegisterHotbarSlot(kind, slot, item.itemId))}
                  >
                    {slot}
                  </HubButton>
                ))}
                {held !== undefined ? (
                  <HubButton onClick={choose(() => intents.onUnregisterHotbarSlot(kind, held))}>
                    {unregister}(#{held})
                  </HubButton>
                ) : null}
              </div>
            </div>
          );
        })}
        <HubButton tone="danger" disabled={!item.destroyable} onClick={onDestroy}>
          {item.destroyable ? "销毁道具" : "不可销毁（重要道具）"}
        </HubButton>
        <HubButton disabled={!giveable} onClick={choose(onGive)}>
          给予（varnok携带） <span className="text-xs text-slate-400">{giveable ? "实战生效" : "不可携带"}</span>
        </HubButton>
        <HubButton onClick={onClose}>取消</HubButton>
      </div>
    </HubDialog>
  );
}

export interface DestroyDialogProps extends Pick<RpgHubPanelProps, "onDestroyBagItem"> {
  item: BagItem;
  /** closes this dialog and the bag menu beneath it */
  onDone: () => void;
  onClose: () => void;
}

export function DestroyDialog({ item, onDestroyBagItem, onDone, onClose }: DestroyDialogProps) {
  const [quantity, setQuantity] = useState(1);
  const [confirmed, setConfirmed] = useState(false);
  const name = itemName(item.itemId);
  const all = Math.min(item.quantity, maxDestroyQuantity);
  if (confirmed) {
    return (
      <HubDialog label="二次确认销毁道具" title="二次确认销毁道具" onClose={onClose} layer="confirm">
        <p className="text-sm">
          确定永久销毁 {name} ×{quantity}？若归零将同时清空绑定的快捷键槽。
        </p>
        <div className="mt-4 flex justify-end gap-2">
          <HubButton
            tone="danger"
            onClick={() => {
              onDestroyBagItem(item.itemId, quantity);
              onDone();
            }}
          >
            永久销毁
          </HubButton>
          <HubButton onClick={onClose}>取消</HubButton>
        </div>
      </HubDialog>
    );
  }
  return (
    <HubDialog label="选择销毁数量" title="选择销毁数量" onClose={onClose} layer="confirm">
      <p className="text-sm">
        道具：{name} （当前持有 ×{item.quantity}）
      </p>
      <div className="mt-3 flex items-center gap-2">
      <label className="flex items-center gap-2 text-sm">
        销毁数量：
        <input
          type="number"
          min={1}
          max={all}
          step={1}
          value={quantity}
          onChange={(event) => setQuantity(clampDestroyQuantity(event.target.value, item.quantity))}
          className="w-28 rounded-lg border border-slate-600 bg-slate-950 px-2 py-1 text-slate-100"
        />
      </label>
        <HubButton onClick={() => setQuantity(all)}>全部 ({item.quantity})</HubButton>
      </div>
      <div className="mt-4 flex justify-end gap-2">
        <HubButton tone="danger" onClick={() => setConfirmed(true)}>
          下一步确认
        </HubButton>
        <HubButton onClick={onClose}>取消</HubButton>
      </div>
    </HubDialog>
  );
}
