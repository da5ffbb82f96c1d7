import { describe, expect, it } from "vitest";
import { battleActiveSummaryFixture } from "../../../tests/server/roomFixtures";
import type { BattleState } from "../../protocol/battle";
import { battleState } from "../../../tests/web/support/battleFixtures";
import {
  battleReplayReducer,
  emptyReplay,
  replayFrame,
  replayRuns,
  replayStepMs,
  type BattleReplayEvent,
  type BattleReplayState,
} from "./battleReplay";

const run = (events: BattleReplayEvent[], start: BattleReplayState = emptyReplay) => events.reduce(battleReplayReducer, start);
const record = (change: Record<string, unknown> = {}): BattleReplayEvent => ({ type: "record", battle: battleState(change) });
const turns = (from: number, to: number): BattleReplayEvent[] =>
  Array.from({ length: to - from + 1 }, (_, i) => record({ turn: from + i }));

describe("recording", () => {
  it.each<[string, BattleReplayEvent[], number]>([
    ["a first state", [record({ turn: 0 })], 1],
    ["states that differ only in spectators, timers or lists", [
      record({ turn: 0 }),
      record({ turn: 0, spectatorCount: 3 }),
      record({ turn: 0, turnDeadlineAtMs: 99, usableBagItems: [] }),
    ], 1],
    ["a change of turn, phase, log length or HP", [
      record({ turn: 0 }),
      record({ turn: 1 }),
      record({ turn: 1, phase: "finished" }),
      record({ turn: 1, phase: "finished", eventsLog: ["a", "b"] }),
      record({ turn: 1, phase: "finished", eventsLog: ["a", "b"], p2Active: { ...battleActiveSummaryFixture(), hpPercent: 40 } }),
      record({ turn: 1, phase: "finished", eventsLog: ["a", "b"], p2Active: null }),
      record({ turn: 1, phase: "finished", eventsLog: ["a", "b"], p2Active: null, p1Active: null }),
    ], 7],
    ["states beyond turn 100", [...turns(99, 102)], 2],
    ["states beyond 300 frames", turns(1, 100).concat(turns(1, 100), turns(1, 100), turns(1, 10)), 300],
  ])("%s", (_, events, frames) => {
    expect(run(events).frames).toHaveLength(frames);
  });

  it("keeps each frame as received", () => {
    const battle = battleState({ turn: 3 });
    expect(run([{ type: "record", battle }]).frames[0]).toBe(battle);
  });

  it("restarts and closes the replay for a new battle room", () => {
    const open = run([...turns(1, 3), { type: "open" }, { type: "tick" }]);
    expect(open).toMatchObject({ open: true, playing: true, index: 1 });
    const next = battleReplayReducer(open, record({ battleRoomId: "battle-room-2", turn: 7 }));
    expect(next).toMatchObject({ roomKey: "battle-room-2", open: false, playing: false, index: 0 });
    expect(next.frames.map((frame: BattleState) => frame.turn)).toEqual([7]);
  });

  it("goes on recording while the replay is open", () => {
    expect(run([...turns(1, 2), { type: "open" }, record({ turn: 3 })]).frames).toHaveLength(3);
  });
});

describe("playback", () => {
  const three = run(turns(1, 3));

  it.each<[string, BattleReplayEvent[], Partial<BattleReplayState>]>([
    ["opening starts at the first frame, playing", [{ type: "open" }], { open: true, index: 0, playing: true }],
    ["ticks advance one frame", [{ type: "open" }, { type: "tick" }], { index: 1, playing: true }],
    ["playing stops on the last frame", [{ type: "open" }, { type: "tick" }, { type: "tick" }, { type: "tick" }], { index: 2, playing: false }],
    ["pause keeps the frame", [{ type: "open" }, { type: "tick" }, { type: "toggle_play" }], { index: 1, playing: false }],
    ["play from the last frame restarts at the first", [
      { type: "open" }, { type: "tick" }, { type: "tick" }, { type: "tick" }, { type: "toggle_play" },
    ], { index: 0, playing: true }],
    ["previous stops and steps back", [{ type: "open" }, { type: "tick" }, { type: "previous" }], { index: 0, playing: false }],
    ["previous stays at the first frame", [{ type: "open" }, { type: "previous" }], { index: 0 }],
    ["next stops and steps on", [{ type: "open" }, { type: "next" }], { index: 1, playing: false }],
    ["next stays on the last frame", [{ type: "open" }, { type: "next" }, { type: "next" }, { type: "next" }], { index: 2 }],
    ["closing stops and keeps the frames", [{ type: "open" }, { type: "close" }], { open: false, playing: false }],
  ])("%s", (_, events, expected) => {
    const state = run(events, three);
    expect(state).toMatchObject(expected);
    expect(state.frames).toHaveLength(3);
  });

  it("shows the indexed frame only while open", () => {
    expect(replayFrame(three)).toBeUndefined();
    expect(replayFrame(run([{ type: "open" }, { type: "next" }], three))?.turn).toBe(2);
  });

  it("runs a timer only while open, playing and holding more than one frame", () => {
    expect(replayRuns(run([{ type: "open" }], three))).toBe(true);
    expect(replayRuns(run([{ type: "open" }], run(turns(1, 1))))).toBe(false);
    expect(replayRuns(run([{ type: "open" }, { type: "toggle_play" }], three))).toBe(false);
  });

  it.each([
    [true, 550],
    [false, 1100],
  ])("steps every %s → %i ms", (fast, ms) => {
    expect(replayStepMs(fast)).toBe(ms);
  });
});
