/** The centre tab: the nurse's full heal and the PC boxes with their views, sorts, names and batch moves. */
import { useState, type MouseEvent } from "react";
import { pcBatchMoveLimit, type MonsterInstance, type PcState } from "../../protocol/rpg";
import { monsterName } from "../../data/gameNames";
import { selectionCountText } from "./HubPartyTab";
import type { RpgHubPanelProps } from "./hubTypes";
import { HubButton, hintClass, rowClass, SectionTitle } from "./hubUi";
import { boxMonsters, pcBoxCount, pcBoxName, pcSortCriterion, pcViews, type PcView } from "./pcBoxes";
import { fromRowControl, monsterRowProps, type MonsterRowActions } from "./rowGestures";

interface PcViewState {
  readonly box: number;
  readonly view: PcView;
  readonly renameText: string;
  readonly batchTarget: number;
}

const initialPcView: PcViewState = { box: 0, view: "slot", renameText: "", batchTarget: 1 };

/** The PC's view state, kept by the hub for as long as it is mounted and never stored. */
export function usePcView() {
  const [state, setState] = useState(initialPcView);
  return { state, change: (next: Partial<PcViewState>) => setState((current) => ({ ...current, ...next })) };
}

export type PcViewControl = ReturnType<typeof usePcView>;

const boxLabel = (pc: PcState | null, box: number): string => {
  const name = pcBoxName(pc, box);
  return name === undefined ? `存储箱 #${box + 1}` : `箱 #${box + 1} · ${name}`;
};

const boxHeading = (pc: PcState | null, box: number): string => {
  const name = pcBoxName(pc, box);
  return name === undefined ? `存储箱 #${box + 1}` : `箱 #${box + 1}「${name}」`;
};

const batchTargetLabel = (pc: PcState | null, box: number): string => {
  const name = pcBoxName(pc, box);
  return name === undefined ? `移至箱 #${box + 1}` : `移至箱 #${box + 1} (${name})`;
};

const selectClass = "rounded-lg border border-slate-600 bg-slate-950 px-2 py-1 text-sm text-slate-100";

export type CenterIntents = Pick<
  RpgHubPanelProps,
  "onNurseMirethHeal" | "onOpenPcStorage" | "onPcTransfer" | "onBatchMovePcVarnok" | "onSortPcBoxes" | "onRenamePcBox"
>;

export interface HubCenterTabProps extends CenterIntents {
  onCenterMap: boolean;
  party: readonly MonsterInstance[];
  pcState: PcState | null;
  pcView: PcViewControl;
  selection: readonly string[];
  onClearSelection: () => void;
  actions: MonsterRowActions;
}

function PcToolbar(props: HubCenterTabProps) {
  const { pcState, pcView, selection } = props;
  const { box, view, renameText, batchTarget } = pcView.state;
  const boxes = Array.from({ length: pcBoxCount(pcState) }, (_, index) => index);
  const criterion = pcSortCriterion(view);
  const trimmed = renameText.trim();
  return (
    <div className="space-y-2 rounded-xl border border-slate-700 bg-slate-900/60 p-3">
      <SectionTitle>corvin电脑 PC 存储箱（支持多选跨箱移动 / 持久化多箱排序 / 自定义箱名）</SectionTitle>
      <div className="flex flex-wrap items-center gap-2">
        <select aria-label="存储箱" className={selectClass} value={box} onChange={(event) => pcView.change({ box: Number(event.target.value) })}>
          {boxes.map((index) => (
            <option key={index} value={index}>
              {boxLabel(pcState, index)}
            </option>
          ))}
        </select>
        <select
          aria-label="视图/排序依据"
          className={selectClass}
          value={view}
          onChange={(event) => {
            const chosen = pcViews.find((entry) => entry.id === event.target.value);
            if (chosen) pcView.change({ view: chosen.id });
          }}
        >
          {pcViews.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.label}
            </option>
          ))}
        </select>
        <HubButton onClick={() => props.onSortPcBoxes("single_box", criterion, box)}>持久化排当前箱</HubButton>
        <HubButton onClick={() => props.onSortPcBoxes("all_boxes", criterion)}>持久化全箱重排</HubButton>
        <HubButton disabled>对战箱（三期排位开放）</HubButton>
        <HubButton onClick={() => props.onOpenPcStorage()}>刷新箱子</HubButton>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <input
          aria-label="箱名"
          maxLength={20}
          placeholder={`自定义箱 #${box + 1} 名称...`}
          value={renameText}
          onChange={(event) => pcView.change({ renameText: event.target.value })}
          className="w-56 rounded-lg border border-slate-600 bg-slate-950 px-2 py-1 text-sm text-slate-100"
        />
        <HubButton
          disabled={trimmed === ""}
          onClick={() => {
            props.onRenamePcBox(box, trimmed);
            pcView.change({ renameText: "" });
          }}
        >
          保存箱名
        </HubButton>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm text-amber-200">{selectionCountText(selection.length)}</span>
        <select
          aria-label="批量目标箱"
          className={selectClass}
          value={batchTarget}
          onChange={(event) => pcView.change({ batchTarget: Number(event.target.value) })}
        >
          {boxes.map((index) => (
            <option key={index} value={index}>
              {batchTargetLabel(pcState, index)}
            </option>
          ))}
        </select>
        {/* the server refuses a longer list, and emptying the selection then would lose the choice */}
        <HubButton
          tone="accent"
          disabled={selection.length === 0 || selection.length > pcBatchMoveLimit}
          onClick={() => {
            props.onBatchMovePcVarnok([...selection], batchTarget);
            props.onClearSelection();
          }}
        >
          批量跨箱移动
        </HubButton>
        {selection.length > 0 ? <HubButton onClick={props.onClearSelection}>清空选择</HubButton> : null}
      </div>
      {selection.length > pcBatchMoveLimit ? (
        <p role="alert" className="text-sm text-rose-300">
          一次最多批量移动 {pcBatchMoveLimit} 只varnok，请先减少选择（当前 {selection.length} 只）。
        </p>
      ) : null}
    </div>
  );
}

function PartyColumn({ party, actions, onPcTransfer }: HubCenterTabProps) {
  const deposit = (member: MonsterInstance) => onPcTransfer({ operation: "deposit_to_box", varnokId: member.id });
  const onRowClick = (event: MouseEvent, member: MonsterInstance) => {
    if (fromRowControl(event)) return;
    if (event.ctrlKey && event.shiftKey) actions.openRelease(member);
    else if (event.ctrlKey) deposit(member);
  };
  return (
    <section>
      <SectionTitle>随身队伍（Ctrl+左键快捷存入）</SectionTitle>
      <ul className="space-y-2">
        {party.map((member) => (
          <li
            key={member.id}
            aria-label={monsterName(member)}
            className={rowClass(false)}
            onClick={(event) => onRowClick(event, member)}
            {...monsterRowProps(actions, member)}
          >
            <span className="flex-1">
              #{member.partySlot} {monsterName(member)} Lv.{member.level}
            </span>
            <HubButton disabled={party.length <= 1} onClick={() => deposit(member)}>
              存入箱子 →
            </HubButton>
          </li>
        ))}
      </ul>
    </section>
  );
}

function BoxColumn({ party, pcState, pcView, selection, actions, onPcTransfer }: HubCenterTabProps) {
  const { box, view } = pcView.state;
  const monsters = boxMonsters(pcState, box, view);
  const first = party[0];
  const withdraw = (monster: MonsterInstance) => onPcTransfer({ operation: "withdraw_to_party", varnokId: monster.id });
  const onRowClick = (event: MouseEvent, monster: MonsterInstance) => {
    if (fromRowControl(event)) return;
    if (event.altKey) pcView.change({ box: (box + 1) % pcBoxCount(pcState) });
    else if (event.ctrlKey && event.shiftKey) actions.openRelease(monster);
    else if (event.shiftKey) actions.toggleSelected(monster.id);
    else if (event.ctrlKey) withdraw(monster);
  };
  return (
    <section>
      <SectionTitle>{boxHeading(pcState, box)} 中的varnok（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）</SectionTitle>
      {monsters.length === 0 ? (
        <p className={hintClass}>当前存储箱为空（点击右上角“刷新箱子”可同步数据）。</p>
      ) : (
        <ul className="space-y-2">
          {monsters.map((monster) => {
            const selected = selection.includes(monster.id);
            return (
              <li
                key={monster.id}
                aria-label={monsterName(monster)}
                className={rowClass(selected)}
                onClick={(event) => onRowClick(event, monster)}
                {...monsterRowProps(actions, monster)}
              >
                <input
                  type="checkbox"
                  aria-label={`多选 ${monsterName(monster)}`}
                  checked={selected}
                  onChange={() => actions.toggleSelected(monster.id)}
                  onClick={(event) => event.stopPropagation()}
                />
                <span className="flex-1">
                  [格{(monster.boxSlot ?? 0) + 1}] {monsterName(monster)} Lv.{monster.level}
                </span>
                <HubButton onClick={() => withdraw(monster)}>取出</HubButton>
                {first !== undefined ? (
                  <HubButton
                    onClick={() => onPcTransfer({ operation: "swap", firstVarnokId: first.id, secondVarnokId: monster.id })}
                  >
                    换队首
                  </HubButton>
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

export function HubCenterTab(props: HubCenterTabProps) {
  if (!props.onCenterMap) {
    return (
      <p className={hintClass}>
        请先进入ferrow市或grisk市的「varnok中心 1F」：走到mireth护士柜台前可一键恢复全队，走到右上角 PC 电脑前可存取存储箱varnok。
      </p>
    );
  }
  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-center gap-3 rounded-xl border border-emerald-700 bg-emerald-950/40 p-3">
        <div className="flex-1">
          <SectionTitle>mireth护士快速恢复柜台</SectionTitle>
          <p className={hintClass}>站在中央柜台前点击一键恢复全队 HP / PP / 异常状态，并绑定当前中心为重生点。</p>
        </div>
        <HubButton tone="accent" onClick={() => props.onNurseMirethHeal()}>
          一键满状态恢复
        </HubButton>
      </div>
      <PcToolbar {...props} />
      <div className="grid gap-3 md:grid-cols-[2fr_3fr]">
        <PartyColumn {...props} />
        <BoxColumn {...props} />
      </div>
    </div>
  );
}
