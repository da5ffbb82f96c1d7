/** The player's action tabs: moves, switching, capture items, bag items and the battle hotbar. */
import type { KeybindingConfig } from "../../overworld/keybindings";
import type { ReactNode } from "react";
import type { StringPack } from "../../data/stringPack";
import type { BattleAction, BattleActiveSummary, BattleMoveSlot, BattlePartyMember, BattleState } from "../../protocol/battle";
import { isBattleItem } from "../../protocol/items";
import type { BagItem } from "../../protocol/rpg";
import { PixelIcon, type HudIconKind } from "../../ui/PixelIcon";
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
  moveAction,
  runAction,
  switchAction,
  totalQuantity,
  type BattleTab,
} from "./battleChoices";
import { ownActiveMember, statusChip } from "./battleDisplay";
import { ForfeitButton } from "./BattleForfeit";
import { itemName, monsterName, moveName, moveRow } from "../../data/gameNames";
import { defaultMoveBorderClass, effectivenessToneClasses, moveEffectiveness, typeBorderClasses, typeLabels } from "./typeChart";

export interface BattleActionTabsProps {
  battle: BattleState;
  /** the foe as the upper half shows it, for the effectiveness badges */
  shownFoe: BattleActiveSummary | null;
  tab: BattleTab;
  pendingItemId: number | undefined;
  keybindings?: KeybindingConfig;
  customStringPack?: StringPack | null;
  onSelectTab: (tab: BattleTab) => void;
  onPendingItem: (itemId: number | undefined) => void;
  onSend: (action: BattleAction) => void;
  onOpenSummary: (member: BattlePartyMember) => void;
  onForfeit: () => void;
}

const tabButton = (selected: boolean): string =>
  `inline-flex items-center gap-1 rounded-md px-3 py-1.5 text-sm ${
    selected ? "bg-indigo-600 text-white" : "bg-slate-800 text-slate-200 hover:bg-slate-700"
  }`;

const choiceButton =
  "flex items-center justify-between gap-2 rounded-lg border border-slate-600 bg-slate-800/80 px-3 py-2 text-left text-sm text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";

const emptyText = "rounded-lg bg-slate-800/60 px-3 py-3 text-sm text-slate-400";

function tabLabel(tab: BattleTab, battle: BattleState): { icon: HudIconKind; text: string } {
  switch (tab) {
    case "moves":
      return { icon: "battle", text: "战斗" };
    case "switch":
      return { icon: "swap", text: battle.requestState === "switch" ? "切换（必选）" : "切换" };
    case "bag_balls":
      return { icon: "encounter", text: `varn_sphere (${totalQuantity(ballItems(battle))})` };
    case "bag_items":
      return { icon: "bag", text: `背包 (${totalQuantity(bagTabItems(battle))})` };
    case "battle_hotbar":
      return { icon: "bolt", text: `对战快捷键 (${battleHotbar(battle).size})` };
  }
}

const damageClassLabel = (damageClass: string): string =>
  damageClass === "physical" ? "物理" : damageClass === "special" ? "特殊" : "变化";

function MoveButton({ slot, foe, pack, onSend }: { slot: BattleMoveSlot; foe: BattleActiveSummary | null; pack?: StringPack; onSend: BattleActionTabsProps["onSend"] }) {
  const row = moveRow(slot.moveId);
  const type = row === undefined ? undefined : typeLabels.get(row.typeId);
  const border = (row !== undefined ? typeBorderClasses.get(row.typeId) : undefined) ?? defaultMoveBorderClass;
  const badge =
    row !== undefined && foe !== null && foe.types.length > 0
      ? moveEffectiveness({ moveTypeId: row.typeId, damageClass: row.damageClass, defenderTypes: foe.types })
      : undefined;
  return (
    <button
      type="button"
      disabled={slot.disabled}
      className={`flex flex-col gap-1 rounded-lg border-2 bg-slate-800/80 px-3 py-2 text-left disabled:cursor-not-allowed disabled:opacity-40 ${border}`}
      onClick={() => onSend(moveAction(slot.slotIndex))}
    >
      <span className="flex items-center gap-2">
        <span className="font-semibold text-slate-50">{moveName(slot.moveId, pack)}</span>
        {type ? <span className="rounded bg-slate-950/60 px-1.5 text-xs text-slate-300">{type.zh}</span> : null}
        {badge ? (
          <span
            data-testid="effectiveness-badge"
            title={`${badge.badgeLabel} (${badge.zhHint})`}
            className={`rounded border px-1.5 text-xs ${effectivenessToneClasses[badge.tone]}`}
          >
            {`${badge.badgeLabel} ${badge.zhHint}`}
          </span>
        ) : null}
        <span className="ml-auto font-mono text-xs text-slate-300">{`PP ${slot.currentPp}/${slot.maxPp}`}</span>
      </span>
      {row ? (
        <span className="text-xs text-slate-400">
          {`${damageClassLabel(row.damageClass)} · 威力 ${row.power ?? "--"} · 命中 ${row.accuracy ?? "--"}`}
        </span>
      ) : null}
    </button>
  );
}

function MovesContent({ battle, shownFoe, customStringPack, onSend }: BattleActionTabsProps) {
  const member = ownActiveMember(battle);
  return (
    <div className="landscape-compact-move-grid grid grid-cols-2 gap-2">
      {(member?.moves ?? []).map((slot) => (
        <MoveButton key={slot.slotIndex} slot={slot} foe={shownFoe} pack={customStringPack ?? undefined} onSend={onSend} />
      ))}
    </div>
  );
}

function SwitchContent({ battle, onSend, onOpenSummary }: BattleActionTabsProps) {
  return (
    <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
      {(battle.ownParty ?? []).map((member) => (
        <div key={member.partySlotIndex} className="flex flex-col gap-1 rounded-lg border border-slate-600 bg-slate-800/70 p-2">
          <button
            type="button"
            disabled={member.active || member.fainted}
            className="flex flex-col items-start rounded-md px-1 text-left text-sm text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-50"
            onClick={() => onSend(switchAction(member.partySlotIndex))}
          >
            <span className="font-semibold">{`${monsterName(member)} Lv.${member.level}`}</span>
            <span className="font-mono text-xs text-slate-300">
              {`HP ${member.currentHp}/${member.maxHp}${member.active ? " (场上)" : ""} ${statusChip(member)?.text ?? ""}`}
            </span>
          </button>
          <button type="button" className="self-start text-xs text-indigo-300 hover:underline" onClick={() => onOpenSummary(member)}>
            查看资料
          </button>
        </div>
      ))}
    </div>
  );
}

function BallsContent({ battle, onSend }: BattleActionTabsProps) {
  const items = ballItems(battle);
  if (items.length === 0) return <p className={emptyText}>背包内暂无varn_sphere，可前往ferrow市或grisk市友好商店购买。</p>;
  return (
    <div className="grid grid-cols-2 gap-2">
      {items.map((item) => (
        <button key={item.itemId} type="button" className={choiceButton} onClick={() => onSend(bagItemAction(item.itemId))}>
          {`投掷 ${itemName(item.itemId)} (剩余 ×${item.quantity})`}
        </button>
      ))}
    </div>
  );
}

function TargetPicker({ battle, itemId, onPendingItem, onSend }: BattleActionTabsProps & { itemId: number }) {
  return (
    <div className="space-y-2">
      <div className="flex items-center gap-3 text-sm text-slate-200">
        <span>{`选择要使用「${itemName(itemId)}」的varnok：`}</span>
        <button type="button" className="text-indigo-300 hover:underline" onClick={() => onPendingItem(undefined)}>
          返回列表
        </button>
      </div>
      <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
        {(battle.ownParty ?? []).map((member) => (
          <button
            key={member.partySlotIndex}
            type="button"
            disabled={!canTargetMember(itemId, member)}
            className={choiceButton}
            onClick={() => {
              onSend(bagItemAction(itemId, member.partySlotIndex));
              onPendingItem(undefined);
            }}
          >
            <span>{monsterName(member)}</span>
            <span className="font-mono text-xs text-slate-300">
              {`HP ${member.currentHp}/${member.maxHp}${member.statusCondition ? ` [${member.statusCondition}]` : ""}`}
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}

function BagContent(props: BattleActionTabsProps) {
  const { battle, pendingItemId, onPendingItem, onSend } = props;
  if (pendingItemId !== undefined) return <TargetPicker {...props} itemId={pendingItemId} />;
  const items = bagTabItems(battle);
  if (items.length === 0) return <p className={emptyText}>背包内暂无可用恢复药、战斗强化道具或树果。</p>;
  const choose = (item: BagItem): void => {
    if (isBattleItem(item.itemId)) onSend(bagItemAction(item.itemId));
    else onPendingItem(item.itemId);
  };
  return (
    <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
      {items.map((item) => (
        <button key={item.itemId} type="button" className={choiceButton} onClick={() => choose(item)}>
          <span className="flex items-center gap-1.5">
            <PixelIcon kind={isBattleItem(item.itemId) ? "battle" : "bag"} size={14} />
            {`${itemName(item.itemId)} ×${item.quantity}`}
          </span>
        </button>
      ))}
    </div>
  );
}

const hotbarSlotIndexes = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

function HotbarContent({ battle, keybindings, onSend }: BattleActionTabsProps) {
  const slots = battleHotbar(battle);
  const target = ownActiveMember(battle)?.partySlotIndex;
  return (
    <div className="grid grid-cols-9 gap-1.5">
      {hotbarSlotIndexes.map((slotIndex) => {
        const slot = slots.get(slotIndex);
        return (
          <button
            key={slotIndex}
            type="button"
            disabled={slot === undefined}
            className="relative flex h-16 flex-col items-center justify-center rounded-lg border border-slate-600 bg-slate-800/80 px-1 text-xs text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-50"
            onClick={() => onSend(hotbarAction(slotIndex, target))}
          >
            <span className="absolute left-1 top-0.5 font-mono text-[10px] text-amber-300">
              {hotbarKeyLabel(slotIndex, keybindings)}
            </span>
            {slot ? (
              <>
                <span className="line-clamp-2 text-center">{itemName(slot.itemId)}</span>
                <span className="font-mono text-slate-300">{`×${slot.quantity}`}</span>
              </>
            ) : (
              <span className="text-slate-500">空槽</span>
            )}
          </button>
        );
      })}
    </div>
  );
}

const tabContents: Readonly<Record<BattleTab, (props: BattleActionTabsProps) => ReactNode>> = {
  moves: MovesContent,
  switch: SwitchContent,
  bag_balls: BallsContent,
  bag_items: BagContent,
  battle_hotbar: HotbarContent,
};

export function BattleActionTabs(props: BattleActionTabsProps) {
  const { battle, tab, onSelectTab, onSend, onOpenSummary, onForfeit } = props;
  const tabs = availableTabs(battle);
  const member = ownActiveMember(battle);
  const offer = forfeitOffer(battle);
  const Content = tabContents[tab];
  return (
    <div className="space-y-2">
      <div role="tablist" aria-label="战斗行动" className="flex flex-wrap items-center gap-1.5">
        {tabs.map((entry) => {
          const label = tabLabel(entry, battle);
          return (
            <button key={entry} type="button" role="tab" aria-selected={tab === entry} className={tabButton(tab === entry)} onClick={() => onSelectTab(entry)}>
              <PixelIcon kind={label.icon} size={14} />
              {label.text}
            </button>
          );
        })}
        {member ? (
          <button type="button" className={tabButton(false)} onClick={() => onOpenSummary(member)}>
            <PixelIcon kind="summary" size={14} />
            资料
          </button>
        ) : null}
        <button type="button" disabled title="狩猎区专属动作（三期开放）" className={`${tabButton(false)} opacity-40`}>
          石头/诱饵(三期)
        </button>
        <button type="button" disabled title="双打/三打/轮转模式动作（三期 P3-02 开放）" className={`${tabButton(false)} opacity-40`}>
          轮转(三期)
        </button>
        <span className="ml-auto flex gap-1.5">
          {battle.canEscape ? (
            <button type="button" className="inline-flex items-center gap-1 rounded-md bg-slate-700 px-3 py-1.5 text-sm hover:bg-slate-600" onClick={() => onSend(runAction())}>
              <PixelIcon kind="back" size={14} />
              逃跑
            </button>
          ) : null}
          {offer ? <ForfeitButton offer={offer} place="tabs" onPress={onForfeit} /> : null}
        </span>
      </div>
      {tabs.includes(tab) ? <Content {...props} /> : null}
    </div>
  );
}
