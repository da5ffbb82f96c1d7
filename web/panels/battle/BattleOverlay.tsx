/** The full-screen modal of one battle: both sides, the log, the clocks, the player's choices, settlement and replay. */
import type { KeybindingConfig } from "../../overworld/keybindings";
import { useEffect, useReducer, useRef, useState, type ReactNode } from "react";
import type { StringPack } from "../../data/stringPack";
import { audioManager } from "../../overworld/audioManager";
import type { BattleAction, BattlePartyMember, BattleState } from "../../protocol/battle";
import { PixelIcon } from "../../ui/PixelIcon";
import { answerSilenceLimitMs, useAwaitedAnswer } from "../../ui/useAwaitedAnswer";
import { BattleActionTabs } from "./BattleActionTabs";
import { forfeitAction, forfeitOffer, tabAfterRequestChange, type BattleTab } from "./battleChoices";
import { useCountdownSeconds, useElapsedSeconds } from "./battleClocks";
import { battleKindLabel, battleSides, cryKey, cryUrl, formatElapsed } from "./battleDisplay";
import { ForfeitButton, ForfeitConfirm } from "./BattleForfeit";
import { battleReplayReducer, emptyReplay, replayFrame, replayRuns, replayStepMs, type BattleReplayEvent } from "./battleReplay";
import { BattleReplayBar } from "./BattleReplayBar";
import { BattleSettlementView } from "./BattleSettlementView";
import { BattleEventLog, BattleStage } from "./BattleStage";
import { MonsterSummaryModal } from "../summary/MonsterSummaryModal";

export interface BattleOverlayProps {
  battle: BattleState;
  nativeRuntime: boolean;
  cacheReady: boolean;
  /** 0 never, 1 duels only, 2 always */
  showDamagePercentageLevel?: number;
  fastBattleReplay?: boolean;
  fastText?: boolean;
  battleBackgroundEnabled?: boolean;
  /** only for the corner labels of the battle hotbar */
  keybindings?: KeybindingConfig;
  customStringPack?: StringPack | null;
  onSendAction: (action: BattleAction) => void;
  /** counts the server's refusals of actions; each one offers the choices again */
  refusalCount?: number;
  onCloseOrLeave: () => void;
}

/** Records every live state and plays the frames back while the replay runs. */
function useBattleReplay(battle: BattleState, fastBattleReplay: boolean) {
  const [replay, dispatch] = useReducer(battleReplayReducer, emptyReplay);
  useEffect(() => dispatch({ type: "record", battle }), [battle]);
  const runs = replayRuns(replay);
  useEffect(() => {
    if (!runs) return undefined;
    const timer = window.setInterval(() => dispatch({ type: "tick" }), replayStepMs(fastBattleReplay));
    return () => window.clearInterval(timer);
  }, [runs, replay.frames.length, fastBattleReplay]);
  return { replay, dispatch };
}

/** Plays the shown foe's cry once per foe and battle room; only the key of the last cry is kept. */
function useFoeCry(live: BattleState, shown: BattleState, enabled: boolean): void {
  const lastKey = useRef<string | undefined>(undefined);
  const foe = battleSides(shown).foe.active;
  const key = enabled && foe !== null ? cryKey(live, foe.speciesId) : undefined;
  const speciesId = foe?.speciesId;
  useEffect(() => {
    if (key === undefined || speciesId === undefined || key === lastKey.current) return;
    lastKey.current = key;
    audioManager.playCryAudio(cryUrl(speciesId));
  }, [key, speciesId]);
}

/** The tab follows the request: a switch request shows the switch tab, a move request leaves it. */
function useActionTab(requestState: BattleState["requestState"]) {
  const [tab, setTab] = useState<BattleTab>("moves");
  const [pendingItemId, setPendingItemId] = useState<number | undefined>(undefined);
  useEffect(() => {
    setTab((current) => tabAfterRequestChange(current, requestState));
    // A pending item lives only in the bag tab, which a switch request leaves.
    if (requestState === "switch") setPendingItemId(undefined);
  }, [requestState]);
  const selectTab = (next: BattleTab): void => {
    if (next !== "bag_items") setPendingItemId(undefined);
    setTab(next);
  };
  return { tab, selectTab, pendingItemId, setPendingItemId };
}

const headerChip = "inline-flex items-center gap-1 rounded-full px-2.5 py-1 text-xs";
const plainChip = `${headerChip} bg-slate-800 text-slate-200`;

interface HeaderProps {
  live: BattleState;
  shown: BattleState;
  replayChip: string | undefined;
  elapsed: number;
  countdown: number | undefined;
  onCloseOrLeave: () => void;
}

function BattleHeader({ live, shown, replayChip, elapsed, countdown, onCloseOrLeave }: HeaderProps) {
  const kind = battleKindLabel(shown.kind, shown.levelMode);
  const spectator = live.role === "spectator";
  return (
    <header className="flex flex-wrap items-center gap-2">
      <span className={`${headerChip} bg-indigo-900/70 text-indigo-100`}>
        <PixelIcon kind={kind.icon} size={13} />
        {kind.text}
      </span>
      <span className={`${plainChip} font-semibold`}>{`第 ${shown.turn} 回合`}</span>
      <span className={`${plainChip} font-mono`} title="战斗总耗时（词条 5201）">
        <PixelIcon kind="clock" size={13} />
        {formatElapsed(elapsed)}
      </span>
      {replayChip ? <span className={`${headerChip} bg-sky-900/70 text-sky-100`}>{replayChip}</span> : null}
      {spectator ? (
        <span className={`${headerChip} bg-amber-900/60 text-amber-100`}>
          <PixelIcon kind="eye-off" size={13} />
          只读观战视角（迷雾防透视保护中）
        </span>
      ) : null}
      <span className="ml-auto flex items-center gap-2">
        {countdown !== undefined && replayChip === undefined ? (
          <span
            data-testid="turn-countdown"
            className={`${headerChip} font-mono ${countdown <= 10 ? "bg-rose-700 text-rose-50" : "bg-slate-800 text-slate-200"}`}
          >
            <PixelIcon kind="stopwatch" size={13} />
            {`${countdown}s`}
          </span>
        ) : null}
        <span className={plainChip}>{`观战 ${shown.spectatorCount}`}</span>
        {spectator || live.phase === "finished" ? (
          <button type="button" className="rounded-md bg-slate-700 px-3 py-1 text-sm hover:bg-slate-600" onClick={onCloseOrLeave}>
            {spectator ? "退出观战" : "返回大世界"}
          </button>
        ) : null}
      </span>
    </header>
  );
}

const waitingLine = "rounded-xl border border-slate-700 bg-slate-900/70 px-4 py-3 text-sm text-slate-200";

export function BattleOverlay({
  battle,
  nativeRuntime,
  cacheReady,
  showDamagePercentageLevel = 1,
  fastBattleReplay = false,
  fastText = false,
  battleBackgroundEnabled = true,
  keybindings,
  customStringPack,
  onSendAction,
  refusalCount = 0,
  onCloseOrLeave,
}: BattleOverlayProps) {
  const { replay, dispatch } = useBattleReplay(battle, fastBattleReplay);
  const frame = replayFrame(replay);
  const shown = frame ?? battle;
  const { tab, selectTab, pendingItemId, setPendingItemId } = useActionTab(battle.requestState);
  const [forfeitOpen, setForfeitOpen] = useState(false);
  const [summaryMember, setSummaryMember] = useState<BattlePartyMember | undefined>(undefined);
  const elapsed = useElapsedSeconds(battle.startedAtEpochMs, battle.phase);
  const countdown = useCountdownSeconds(battle.turnDeadlineAtMs, battle.phase);
  useFoeCry(battle, shown, nativeRuntime && cacheReady);
  // one action per turn: nothing more leaves until the next state or a refusal arrives
  const answer = useAwaitedAnswer([battle, refusalCount], answerSilenceLimitMs);
  const send = (action: BattleAction): void => answer.sendOnce(() => onSendAction(action));

  const replayChip = frame !== undefined ? `快速回放帧 ${replay.index + 1}/${replay.frames.length}` : undefined;
  const onReplay = (event: BattleReplayEvent): void => dispatch(event);
  const offer = forfeitOffer(battle);
  const openForfeit = (): void => setForfeitOpen(true);

  let actionArea: ReactNode;
  if (battle.phase === "finished") {
    // A finished battle offers no more actions, with or without its settlement.
    actionArea =
      battle.settlement !== null ? (
        <BattleSettlementView
          battle={battle}
          settlement={battle.settlement}
          frameCount={replay.frames.length}
          onOpenReplay={() => dispatch({ type: "open" })}
          onCloseOrLeave={onCloseOrLeave}
        />
      ) : (
        <p className={waitingLine}>对战已结束，正在同步结算结果…</p>
      );
  } else if (battle.role === "spectator") {
    actionArea = (
      <div className={`${waitingLine} flex items-center justify-between gap-3`}>
        <span>正在实时同步双方权威回合演出…</span>
        <button type="button" className="rounded-md bg-slate-700 px-3 py-1 text-sm hover:bg-slate-600" onClick={onCloseOrLeave}>
          离开观战
        </button>
      </div>
    );
  } else if (battle.requestState === "wait") {
    actionArea = (
      <div className={`${waitingLine} flex items-center justify-between gap-3`}>
        <span>已提交本回合行动，正在等待对手选择…</span>
        {offer ? <ForfeitButton offer={offer} place="wait" onPress={openForfeit} /> : null}
      </div>
    );
  } else {
    actionArea = (
      <BattleActionTabs
        battle={battle}
        shownFoe={battleSides(shown).foe.active}
        tab={tab}
        pendingItemId={pendingItemId}
        keybindings={keybindings}
        customStringPack={customStringPack}
        onSelectTab={selectTab}
        onPendingItem={setPendingItemId}
        onSend={send}
        onOpenSummary={setSummaryMember}
        onForfeit={openForfeit}
      />
    );
  }

  return (
    <div className="landscape-compact-battle fixed inset-0 z-40 flex items-start justify-center bg-slate-950/85 p-3">
      <div
        role="dialog"
        aria-modal="true"
        aria-label="战斗"
        className="landscape-compact-battle-card flex max-h-[98vh] w-full max-w-5xl flex-col gap-2.5 overflow-y-auto rounded-2xl border border-indigo-500/40 bg-slate-900 p-4 text-slate-100 shadow-2xl"
      >
        <BattleHeader
          live={battle}
          shown={shown}
          replayChip={replayChip}
          elapsed={elapsed}
          countdown={countdown}
          onCloseOrLeave={onCloseOrLeave}
        />
        <BattleStage
          shown={shown}
          nativeRuntime={nativeRuntime}
          cacheReady={cacheReady}
          showDamagePercentageLevel={showDamagePercentageLevel}
          battleBackgroundEnabled={battleBackgroundEnabled}
        />
        <BattleEventLog lines={shown.eventsLog} fastText={fastText} />
        {replay.open ? <BattleReplayBar replay={replay} onReplay={onReplay} /> : null}
        <fieldset disabled={answer.awaiting} className="min-w-0">
          {actionArea}
        </fieldset>
      </div>
      {summaryMember ? (
        <MonsterSummaryModal target={{ kind: "battle_own", mon: summaryMember }} onClose={() => setSummaryMember(undefined)} />
      ) : null}
      {forfeitOpen ? (
        <ForfeitConfirm
          kind={battle.kind}
          onCancel={() => setForfeitOpen(false)}
          onConfirm={() => {
            setForfeitOpen(false);
            send(forfeitAction());
          }}
        />
      ) : null}
    </div>
  );
}
