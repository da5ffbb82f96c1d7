import { describe, expect, it } from "vitest";
import { lookupDisplayName } from "../data/displayName";
import { offlineGameDatabase } from "../data/offlineGameDatabase";
import type { WorldPlayer, WorldSnapshot } from "../net/worldSnapshot";
import type { Direction } from "../protocol/enums";
import type { MapBundle } from "../protocol/map";
import { groundBundle } from "../../tests/web/support/overworldFixtures";
import {
  heldDirection,
  predictionAfterRejection,
  predictionAt,
  takeHeldStep,
  type HeldInput,
  type LocalPrediction,
} from "./localPrediction";

/**
 * A 6 by 5 field of passable ground with (x, y): (3,2) blocked, (1,3) jump_east over to (2,3),
 * (4,4) a locked warp, (0,4) an open warp; a closed boundary below, an open connection above.
 */
function field(change: Partial<MapBundle> = {}): MapBundle {
  return groundBundle(6, 5, { blocked: [[3, 2]], kinds: [[1, 3, "jump_east"]] }, {
    warps: [
      { status: "locked", warpIndex: 0, x: 4, y: 4, messageKey: "MAP_WARP_LOCKED_PHASE1" },
      { status: "open", warpIndex: 1, x: 0, y: 4, destMapId: "MAP_ROUTE1" },
    ],
    npcs: [],
    ...change,
  });
}

function player(change: Partial<WorldPlayer> = {}): WorldPlayer {
  return {
    sessionId: "me",
    characterId: "c-me",
    accountId: "a-me",
    name: "me",
    avatarPreset: "kesh_male",
    x: 2,
    y: 2,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 0,
    leadSpeciesId: 4,
    leadIsShiny: false,
    followerVisible: true,
    followerX: 2,
    followerY: 1,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...change,
  };
}

function snapshot(me: WorldPlayer | null = player(), bundle = field()): WorldSnapshot {
  return {
    roomId: "r",
    sessionId: "me",
    sessionEpoch: 1,
    mapId: bundle.mapId,
    channelId: 1,
    mapBundle: bundle,
    devToolsEnabled: false,
    lastEventNote: "",
    players: me ? [me] : [],
    localPlayer: me,
  };
}

const none = { up: false, down: false, left: false, right: false };
const holding = (direction: Direction, change: Partial<HeldInput> = {}): HeldInput => ({
  keys: { ...none, [direction]: true },
  virtualDirection: undefined,
  virtualRun: false,
  autoSprint: true,
  ...change,
});
const at = (x: number, y: number, change: Partial<LocalPrediction> = {}): LocalPrediction => ({
  ...predictionAt("MAP_CORVIN_TOWN", player({ x, y })),
  ...change,
});
const lockedText = lookupDisplayName(offlineGameDatabase, "systemMessages", "MAP_WARP_LOCKED_PHASE1", "zh-Hans");
const closedText = lookupDisplayName(offlineGameDatabase, "systemMessages", "MAP_BOUNDARY_CLOSED_PHASE1", "zh-Hans");

describe("held direction", () => {
  it.each<[string, Partial<Record<Direction, boolean>>, Direction | undefined, Direction | undefined]>([
    ["up wins over left", { up: true, left: true }, undefined, "up"],
    ["down wins over right", { down: true, right: true }, undefined, "down"],
    ["the pad wins over keys", { up: true }, "left", "left"],
    ["the pad alone", {}, "right", "right"],
    ["nothing held", {}, undefined, undefined],
  ])("%s", (_, keys, virtualDirection, expected) => {
    expect(heldDirection({ keys: { ...none, ...keys }, virtualDirection })).toBe(expected);
  });
});

describe("step timing", () => {
  it.each<[string, Partial<HeldInput>, boolean, boolean, number]>([
    ["auto-sprint on a map that allows running", {}, true, true, 135],
    ["auto-sprint on a map without running", {}, false, false, 240],
    ["walking without auto-sprint", { autoSprint: false }, true, false, 240],
    ["the pad's run toggle without auto-sprint", { autoSprint: false, virtualRun: true }, true, true, 135],
    ["the run toggle on a map without running", { autoSprint: false, virtualRun: true }, false, false, 240],
  ])("%s", (_, change, allowRunning, running, interval) => {
    const step = takeHeldStep(1000, 0, snapshot(player(), field({ allowRunning })), at(0, 0), holding("right", change));
    expect(step).toMatchObject({ direction: "right", running, nextInputAtMs: 1000 + interval });
  });

  it("takes a step every interval while held, on 16 ms frames", () => {
    let prediction = at(0, 0);
    let next = 0;
    const times: number[] = [];
    for (let t = 0; t <= 1000; t += 16) {
      const step = takeHeldStep(t, next, snapshot(), prediction, holding("right", { autoSprint: false }));
      if (!step) continue;
      times.push(t);
      next = step.nextInputAtMs;
      prediction = step.prediction;
    }
    expect(times).toEqual([0, 240, 480, 720, 960]);
    expect(prediction).toMatchObject({ x: 5, y: 0 });
  });

  it.each<[string, WorldSnapshot | undefined, LocalPrediction | undefined, number]>([
    ["before the interval is over", snapshot(), at(0, 0), 1001],
    ["without a snapshot", undefined, at(0, 0), 0],
    ["without a prediction", snapshot(), undefined, 0],
    ["without a local player", snapshot(null), at(0, 0), 0],
    ["in battle", snapshot(player({ battleMode: "pve" })), at(0, 0), 0],
  ])("no step %s", (_, shown, prediction, next) => {
    expect(takeHeldStep(1000, next, shown, prediction, holding("right"))).toBeUndefined();
  });

  it("no step with nothing held, and the interval does not start", () => {
    expect(takeHeldStep(0, 0, snapshot(), at(0, 0), { ...holding("up"), keys: none })).toBeUndefined();
  });
});

describe("a predicted step", () => {
  it.each<[string, LocalPrediction, Direction, Partial<LocalPrediction>, { x: number; y: number } | undefined, string | undefined]>([
    ["walks onto open ground, the follower onto the tile left", at(2, 2), "up", { x: 2, y: 1, followerX: 2, followerY: 2, followerFacing: "up" }, { x: 2, y: 1 }, undefined],
    ["turns against a wall without moving or a hint", at(2, 2), "right", { x: 2, y: 2, facing: "right" }, undefined, undefined],
    ["jumps over a ledge two tiles", at(0, 3), "right", { x: 2, y: 3, followerX: 0, followerY: 3 }, { x: 2, y: 3 }, undefined],
    ["is refused against a ledge's direction", at(2, 3), "left", { x: 2, y: 3, facing: "left" }, undefined, undefined],
    ["is refused at a locked warp with its hint", at(4, 3), "down", { x: 4, y: 3, facing: "down" }, undefined, lockedText],
    ["is refused at a closed boundary with its hint", at(2, 4), "down", { x: 2, y: 4 }, undefined, closedText],
    ["stays in place onto an open warp until the server transfers", at(0, 3), "down", { x: 0, y: 3, facing: "down" }, undefined, undefined],
    ["stays in place off an open edge", at(2, 0), "up", { x: 2, y: 0, facing: "up" }, undefined, undefined],
  ])("%s", (_, from, direction, prediction, walkTo, hint) => {
    const step = takeHeldStep(0, 0, snapshot(), from, holding(direction));
    expect(step?.prediction).toMatchObject({ facing: direction, ...prediction });
    expect(step?.walk && { x: step.walk.x, y: step.walk.y }).toEqual(walkTo);
    expect(step?.hint).toBe(hint);
  });

  it("hint texts are the embedded messages, not their keys", () => {
    expect([lockedText, closedText]).not.toContain("MAP_WARP_LOCKED_PHASE1");
    expect(closedText).not.toBe("MAP_BOUNDARY_CLOSED_PHASE1");
  });

  it("a lead without a ground sprite keeps the follower hidden on the new tile", () => {
    const step = takeHeldStep(0, 0, snapshot(player({ leadSpeciesId: 0 })), at(2, 2), holding("left"));
    expect(step?.walk?.follower).toEqual({ visible: false, x: 1, y: 2, facing: "left" });
    expect(step?.prediction).toMatchObject({ x: 1, y: 2, followerX: 1, followerY: 2 });
  });

  it("held against a locked warp, every step is sent and hinted once", () => {
    let next = 0;
    const hints: string[] = [];
    let steps = 0;
    for (let t = 0; t <= 1000; t += 16) {
      const step = takeHeldStep(t, next, snapshot(), at(4, 3), holding("down"));
      if (!step) continue;
      steps += 1;
      next = step.nextInputAtMs;
      if (step.hint !== undefined) hints.push(step.hint);
    }
    // running: 0, 144, 288, … on 16 ms frames
    expect(steps).toBe(7);
    expect(hints).toEqual(Array(7).fill(lockedText));
  });
});

describe("a server rejection", () => {
  const predicted = at(4, 2, { facing: "right", followerX: 3, followerY: 2, followerFacing: "right" });

  it("takes the prediction back to the server's tile and facing; the follower stays", () => {
    const back = predictionAfterRejection(predicted, { authoritativeX: 3, authoritativeY: 2, authoritativeFacing: "left", messageKey: undefined });
    expect(back).toEqual({ ...predicted, x: 3, y: 2, facing: "left" });
    expect(takeHeldStep(0, 0, snapshot(), back, holding("down"))?.prediction).toMatchObject({ x: 3, y: 3 });
  });

  it("keeps a coordinate the rejection does not name", () => {
    const back = predictionAfterRejection(predicted, { authoritativeX: undefined, authoritativeY: 1, authoritativeFacing: "down", messageKey: undefined });
    expect(back).toMatchObject({ x: 4, y: 1, facing: "down" });
  });
});
