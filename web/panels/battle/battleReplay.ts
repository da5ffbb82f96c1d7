/** The in-memory replay of one battle room: which states are recorded and how playback moves through them. */
import type { BattleState } from "../../protocol/battle";

export const maxReplayFrames = 300;
/** States after this turn are not recorded. */
export const maxRecordedTurn = 100;

export interface BattleReplayState {
  readonly roomKey: string;
  readonly frames: readonly BattleState[];
  readonly open: boolean;
  readonly index: number;
  readonly playing: boolean;
}

export const emptyReplay: BattleReplayState = { roomKey: "", frames: [], open: false, index: 0, playing: false };

export type BattleReplayEvent =
  | { readonly type: "record"; readonly battle: BattleState }
  | { readonly type: "open" }
  | { readonly type: "toggle_play" }
  | { readonly type: "tick" }
  | { readonly type: "previous" }
  | { readonly type: "next" }
  | { readonly type: "close" };

/** Two states look alike to the replay when turn, phase, log length and both HP percentages agree. */
function sameFrame(a: BattleState, b: BattleState): boolean {
  return (
    a.turn === b.turn &&
    a.phase === b.phase &&
    a.eventsLog.length === b.eventsLog.length &&
    a.p1Active?.hpPercent === b.p1Active?.hpPercent &&
    a.p2Active?.hpPercent === b.p2Active?.hpPercent
  );
}

function record(state: BattleReplayState, battle: BattleState): BattleReplayState {
  if (battle.battleRoomId !== state.roomKey) return { ...emptyReplay, roomKey: battle.battleRoomId, frames: [battle] };
  if (battle.turn > maxRecordedTurn || state.frames.length >= maxReplayFrames) return state;
  const last = state.frames.at(-1);
  if (last !== undefined && sameFrame(last, battle)) return state;
  return { ...state, frames: [...state.frames, battle] };
}

const lastIndex = (state: BattleReplayState): number => Math.max(0, state.frames.length - 1);

export function battleReplayReducer(state: BattleReplayState, event: BattleReplayEvent): BattleReplayState {
  switch (event.type) {
    case "record":
      return record(state, event.battle);
    case "open":
      return { ...state, open: true, index: 0, playing: true };
    case "toggle_play": {
      const index = !state.playing && state.index >= lastIndex(state) ? 0 : state.index;
      return { ...state, index, playing: !state.playing };
    }
    case "tick":
      return state.index + 1 >= state.frames.length
        ? { ...state, index: lastIndex(state), playing: false }
        : { ...state, index: state.index + 1 };
    case "previous":
      return { ...state, playing: false, index: Math.max(0, state.index - 1) };
    case "next":
      return { ...state, playing: false, index: Math.min(lastIndex(state), state.index + 1) };
    case "close":
      return { ...state, open: false, playing: false };
  }
}

/** The frame the upper half shows while the replay is open. */
export const replayFrame = (state: BattleReplayState): BattleState | undefined =>
  state.open ? state.frames[state.index] : undefined;

export const replayStepMs = (fastBattleReplay: boolean): number => (fastBattleReplay ? 550 : 1100);

/** Playback runs while open, playing and holding more than one frame. */
export const replayRuns = (state: BattleReplayState): boolean => state.open && state.playing && state.frames.length > 1;
