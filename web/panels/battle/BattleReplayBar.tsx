/** Playback controls of the replay, between the event log and the action area. */
import type { BattleReplayEvent, BattleReplayState } from "./battleReplay";

export interface BattleReplayBarProps {
  replay: BattleReplayState;
  onReplay: (event: BattleReplayEvent) => void;
}

const barButton = "rounded-md bg-slate-700 px-3 py-1 text-sm hover:bg-slate-600 disabled:opacity-40";

export function BattleReplayBar({ replay, onReplay }: BattleReplayBarProps) {
  const count = replay.frames.length;
  return (
    <div role="toolbar" aria-label="战斗回放" className="flex flex-wrap items-center gap-2 rounded-xl border border-sky-500/40 bg-sky-950/50 px-3 py-2">
      <button type="button" className={barButton} onClick={() => onReplay({ type: "toggle_play" })}>
        {replay.playing ? "暂停回放" : "播放回放"}
      </button>
      <button type="button" className={barButton} disabled={replay.index <= 0} onClick={() => onReplay({ type: "previous" })}>
        上一帧
      </button>
      <button type="button" className={barButton} disabled={replay.index >= count - 1} onClick={() => onReplay({ type: "next" })}>
        下一帧
      </button>
      <span className="font-mono text-sm text-sky-100">{`帧 ${replay.index + 1} / ${count}（仅内存安全脱敏帧）`}</span>
      <button type="button" className={`${barButton} ml-auto`} onClick={() => onReplay({ type: "close" })}>
        关闭回放
      </button>
    </div>
  );
}
