/** The bag tab: pockets, the item list, and the pickers of a use, a move to replace and a monster to hold an item. */
import { useState } from "react";
import { isFieldUsableItem, itemPockets, type ItemPocket } from "../../protocol/items";
import type { BagItem, MonsterInstance, RpgState } from "../../protocol/rpg";
import type { HudIconKind } from "../../ui/PixelIcon";
import { firstBadgeMachineItemId, firstBadgeMachineMoveId } from "../../data/firstGymBadge";
import { itemName, monsterName, moveName } from "../../data/gameNames";
import { hotbarSlotOf, isInstantUseItem } from "./hubRules";
import type { RpgHubPanelProps } from "./hubTypes";
import { Chip, HubButton, hintClass, rowClass, SectionTitle, TabButton } from "./hubUi";
import { menuRowProps, type LongPressTimer } from "./rowGestures";

const pocketIcons: Readonly<Record<ItemPocket, HudIconKind>> = {
  items: "bag",
  key_items: "summary",
  cosmetics: "shunnet",
  medicine: "shield",
  battle_items: "battle",
  berries: "encounter",
};

/** A machine that teaches a fifth move asks which known move to forget. */
const fullMoveCount = 4;

interface BagViewState {
  readonly pocket: ItemPocket;
  readonly pendingUseItemId: number | null;
  readonly giveItemId: number | null;
  readonly moveReplaceTargetId: string | null;
}

const initialBagView: BagViewState = { pocket: "items", pendingUseItemId: null, giveItemId: null, moveReplaceTargetId: null };

export type BagIntents = Pick<RpgHubPanelProps, "onUseBagItem" | "onGiveHeldItem">;

/** The bag's view state, kept by the hub while it stays mounted, with the steps that change it. */
export function useBagView({ onUseBagItem, onGiveHeldItem }: BagIntents) {
  const [state, setState] = useState(initialBagView);
  const change = (next: Partial<BagViewState>) => setState((current) => ({ ...current, ...next }));
  return {
    state,
    choosePocket: (pocket: ItemPocket) => change({ pocket, pendingUseItemId: null, moveReplaceTargetId: null }),
    /** repel-like items act at once; any other use asks for a party member first */
    startUse(itemId: number) {
      if (isInstantUseItem(itemId)) onUseBagItem(itemId);
      else change({ pendingUseItemId: itemId });
    },
    dropUse: () => change({ pendingUseItemId: null }),
    chooseUseTarget(itemId: number, member: MonsterInstance) {
      if (itemId === firstBadgeMachineItemId && member.moves.length >= fullMoveCount) {
        change({ moveReplaceTargetId: member.id });
        return;
      }
      onUseBagItem(itemId, member.id);
      change({ pendingUseItemId: null });
    },
    dropMoveReplace: () => change({ moveReplaceTargetId: null }),
    replaceMove(member: MonsterInstance, slot: number) {
      onUseBagItem(firstBadgeMachineItemId, member.id, slot);
      change({ moveReplaceTargetId: null, pendingUseItemId: null });
    },
    startGive: (itemId: number) => change({ giveItemId: itemId, pendingUseItemId: null }),
    dropGive: () => change({ giveItemId: null }),
    give(member: MonsterInstance, itemId: number) {
      onGiveHeldItem(member.id, itemId);
      change({ giveItemId: null });
    },
  };
}

export type BagView = ReturnType<typeof useBagView>;

export interface HubBagTabProps {
  rpgState: RpgState | null;
  bagView: BagView;
  timer: LongPressTimer;
  onOpenBagMenu: (item: BagItem) => void;
}

const hpText = (member: MonsterInstance): string => `HP ${member.currentHp}/${member.maxHp}`;

function MemberPicker({ heading, party, onBack, children }: {
  heading: string;
  party: readonly MonsterInstance[];
  onBack: () => void;
  children: (member: MonsterInstance) => { label: string; onPick: () => void };
}) {
  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between gap-2">
        <SectionTitle className="">{heading}</SectionTitle>
        <HubButton onClick={onBack}>返回列表</HubButton>
      </div>
      <div className="grid gap-2 sm:grid-cols-2">
        {party.map((member) => {
          const { label, onPick } = children(member);
          return (
            <HubButton key={member.id} className="text-left" onClick={onPick}>
              {label}
            </HubButton>
          );
        })}
      </div>
    </div>
  );
}

function BagContent({ rpgState, bagView, timer, onOpenBagMenu }: HubBagTabProps) {
  const party = rpgState?.party ?? [];
  const { state } = bagView;
  const replaceTarget = party.find((member) => member.id === state.moveReplaceTargetId);
  if (replaceTarget !== undefined) {
    return (
      <div className="space-y-2">
        <div className="flex items-center justify-between gap-2">
          <SectionTitle className="">
            要让{monsterName(replaceTarget)}遗忘哪个招式来学习「{moveName(firstBadgeMachineMoveId)}」？
          </SectionTitle>
          <HubButton onClick={bagView.dropMoveReplace}>取消</HubButton>
        </div>
        <div className="grid gap-2 sm:grid-cols-2">
          {replaceTarget.moves.map((move, slot) => (
            <HubButton key={slot} onClick={() => bagView.replaceMove(replaceTarget, slot)}>
              替换槽位 {slot + 1}：{moveName(move.moveId)}
            </HubButton>
          ))}
        </div>
      </div>
    );
  }
  const giveItemId = state.giveItemId;
  if (giveItemId !== null) {
    return (
      <MemberPicker heading={`选择要携带「${itemName(giveItemId)}」的随身varnok：`} party={party} onBack={bagView.dropGive}>
        {(member) => ({
          label: `${monsterName(member)} · 当前携带：${member.heldItemId ? itemName(member.heldItemId) : "无"}`,
          onPick: () => bagView.give(member, giveItemId),
        })}
      </MemberPicker>
    );
  }
  const useItemId = state.pendingUseItemId;
  if (useItemId !== null) {
    return (
      <MemberPicker heading={`选择使用「${itemName(useItemId)}」的随身varnok：`} party={party} onBack={bagView.dropUse}>
        {(member) => ({
          label: `${monsterName(member)} ${hpText(member)}${member.statusCondition ? ` [${member.statusCondition}]` : ""}`,
          onPick: () => bagView.chooseUseTarget(useItemId, member),
        })}
      </MemberPicker>
    );
  }
  if (state.pocket === "cosmetics") {
    return (
      <div className="rounded-xl border border-dashed border-slate-600 p-4">
        <p className="font-semibold">时装口袋（二期开放）</p>
        <p className={hintClass}>外观装扮与礼物商城时装道具将在 Phase 2B 推出，当前预留 1403 分类口袋。</p>
      </div>
    );
  }
  const items = (rpgState?.bag ?? []).filter((item) => item.category === state.pocket);
  if (items.length === 0) {
    return <p className={hintClass}>该分类口袋暂无道具（右键或点击「操作」可注册热键 / 销毁）。</p>;
  }
  const slots = rpgState?.hotbarSlots ?? [];
  return (
    <ul className="space-y-2">
      {items.map((item) => {
        const generalSlot = hotbarSlotOf(slots, item.itemId, "general");
        const battleSlot = hotbarSlotOf(slots, item.itemId, "battle");
        return (
          <li key={item.itemId} aria-label={itemName(item.itemId)} className={rowClass(false)} {...menuRowProps(timer, () => onOpenBagMenu(item))}>
            <div className="min-w-0 flex-1 space-y-1">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-semibold">{itemName(item.itemId)}</span>
                {generalSlot !== undefined ? <Chip className="bg-sky-700/50 text-sky-100">快捷#{generalSlot}</Chip> : null}
                {battleSlot !== undefined ? <Chip className="bg-rose-700/50 text-rose-100">对战#{battleSlot}</Chip> : null}
                {item.destroyable ? null : <Chip>不可销毁</Chip>}
              </div>
              <div className="text-xs text-slate-300">
                数量 ×{item.quantity} {item.sellUnitPrice > 0 ? `· 回收价 ₽${item.sellUnitPrice}` : "· 不可交易/非卖品"}
              </div>
            </div>
            <div className="flex gap-1">
              {isFieldUsableItem(item.itemId) ? (
                <HubButton tone="accent" onClick={() => bagView.startUse(item.itemId)}>
                  使用
                </HubButton>
              ) : null}
              <HubButton onClick={() => onOpenBagMenu(item)}>操作</HubButton>
            </div>
          </li>
        );
      })}
    </ul>
  );
}

export function HubBagTab(props: HubBagTabProps) {
  const { rpgState, bagView } = props;
  const steps = rpgState?.shunnetStepsRemaining ?? 0;
  return (
    <div className="space-y-3">
      <div role="tablist" aria-label="背包口袋" className="flex flex-wrap items-center gap-1">
        {itemPockets.map((pocket) => (
          <TabButton
            key={pocket.id}
            icon={pocketIcons[pocket.id]}
            label={pocket.labelZh}
            selected={bagView.state.pocket === pocket.id}
            onSelect={() => bagView.choosePocket(pocket.id)}
          />
        ))}
        <HubButton role="tab" aria-selected={false} disabled>
          活动背包（二期）
        </HubButton>
        {steps > 0 ? <Chip className="bg-violet-700/50 text-violet-100">shunnet剩余 {steps} 步</Chip> : null}
      </div>
      <BagContent {...props} />
    </div>
  );
}
