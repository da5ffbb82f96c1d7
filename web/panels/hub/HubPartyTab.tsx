/** The party tab: one row per member with its moves, reordering and the mouse gestures. */
import type { MouseEvent } from "react";
import type { MonsterInstance } from "../../protocol/rpg";
import { monsterName, moveName } from "../../data/gameNames";
import { Chip, HubButton, hintClass, rowClass } from "./hubUi";
import type { RpgHubPanelProps } from "./hubTypes";
import { fromRowControl, monsterRowProps, type MonsterRowActions } from "./rowGestures";

export interface HubPartyTabProps extends Pick<RpgHubPanelProps, "onReorderParty" | "onPcTransfer"> {
  party: readonly MonsterInstance[];
  followerId: string | null;
  onCenterMap: boolean;
  selection: readonly string[];
  actions: MonsterRowActions;
}

export const partyGestureHint =
  "快捷操作（词条 7001）：右键/长按=菜单 · Ctrl+右键=资料 · Shift+左键=多选 · Shift+Ctrl+左键=放生确认";

export const selectionCountText = (count: number): string => `已多选 ${count} 只`;

export function HubPartyTab({ party, followerId, onCenterMap, selection, actions, onReorderParty, onPcTransfer }: HubPartyTabProps) {
  if (party.length === 0) {
    return <p className={hintClass}>随身队伍为空。请前往corvin镇hollin博士研究所领取初始御三家搭档！</p>;
  }
  const onRowClick = (event: MouseEvent, member: MonsterInstance) => {
    if (fromRowControl(event)) return;
    if (event.shiftKey && event.ctrlKey) actions.openRelease(member);
    else if (event.shiftKey) actions.toggleSelected(member.id);
    else if (event.ctrlKey && onCenterMap) onPcTransfer({ operation: "deposit_to_box", varnokId: member.id });
  };
  return (
    <div className="space-y-2">
      <p className="text-xs text-slate-400">
        {partyGestureHint}
        {selection.length > 0 ? <span className="ml-2 text-amber-300">{selectionCountText(selection.length)}</span> : null}
      </p>
      <ul className="space-y-2">
        {party.map((member, index) => {
          const previous = party[index - 1];
          const next = party[index + 1];
          return (
            <li
              key={member.id}
              aria-label={monsterName(member)}
              className={rowClass(selection.includes(member.id))}
              onClick={(event) => onRowClick(event, member)}
              {...monsterRowProps(actions, member)}
            >
              <div className="min-w-0 flex-1 space-y-1">
                <div className="flex flex-wrap items-center gap-2">
                  <span className="text-xs text-slate-400">#{member.partySlot}</span>
                  <span className="font-semibold">{monsterName(member)}</span>
                  {member.isShiny ? <Chip className="bg-amber-500/30 text-amber-200">★闪光</Chip> : null}
                  <span className="text-sm">Lv.{member.level}</span>
                  {member.id === followerId ? <Chip className="bg-emerald-600/40 text-emerald-200">跟随中</Chip> : null}
                  {member.statusCondition ? (
                    <Chip className="bg-rose-600/40 text-rose-200">{member.statusCondition.toUpperCase()}</Chip>
                  ) : null}
                </div>
                <div className="text-xs text-slate-300">
                  HP {member.currentHp}/{member.maxHp} · EXP {member.exp}/{member.nextLevelExp} · 性格 {member.nature}
                </div>
                <div className="flex flex-wrap gap-1">
                  {member.moves.map((move, slot) => (
                    <Chip key={slot}>
                      {moveName(move.moveId)} ({move.currentPp}/{move.maxPp})
                    </Chip>
                  ))}
                </div>
              </div>
              <div className="flex flex-wrap gap-1">
                <HubButton onClick={() => actions.openSlotMenu(member)}>操作菜单</HubButton>
                {previous ? <HubButton onClick={() => onReorderParty(member.id, previous.id)}>↑ 上移</HubButton> : null}
                {next ? <HubButton onClick={() => onReorderParty(member.id, next.id)}>↓ 下移</HubButton> : null}
              </div>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
