import { describe, expect, it } from "vitest";
import type { Direction } from "../protocol/enums";
import type { MapBundle } from "../protocol/map";
import { directionDeltas, evaluateStep, followerAfterStep, ledgeDirections, type StepPrediction } from "./movement";
import { groundBundle, type GroundMarks } from "../../tests/web/support/overworldFixtures";

/**
 * A 5 by 4 field, all passable "normal" ground, with these marks (x, y):
 *   (2,1) jump_east   (3,1) landing, passable   (4,1) jump_east at the right edge
 *   (1,2) jump_south  (1,3) landing, blocked    (0,2) impassable_north, passable
 *   (3,3) locked warp, collision 0              (4,3) open warp, collision 1
 *   (2,3) blocked
 */
function field(change: Partial<MapBundle> = {}): MapBundle {
  const marks: GroundMarks = {
    kinds: [
      [2, 1, "jump_east"],
      [4, 1, "jump_east"],
      [1, 2, "jump_south"],
      [0, 2, "impassable_north"],
    ],
    blocked: [
      [1, 3],
      [2, 3],
      [4, 3],
      [2, 1],
    ],
  };
  return groundBundle(5, 4, marks, {
    warps: [
      { status: "locked", warpIndex: 0, x: 3, y: 3, messageKey: "MAP_WARP_LOCKED_PHASE1" },
      { status: "open", warpIndex: 1, x: 4, y: 3, destMapId: "MAP_ROUTE1" },
    ],
    connections: [
      { status: "open", direction: "up", offset: 0, targetMapId: "MAP_ROUTE1" },
      { status: "closed_boundary", direction: "up", offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
      { status: "closed_boundary", direction: "down", offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
    ],
    ...change,
  });
}

const walk = (x: number, y: number, transfer = false): StepPrediction => ({
  allowed: true,
  willTransferMap: transfer,
  nextX: x,
  nextY: y,
  jumpedLedge: false,
});
const jump = (x: number, y: number): StepPrediction => ({ allowed: true, willTransferMap: false, nextX: x, nextY: y, jumpedLedge: true });
const refused = (reason: string, messageKey?: string) => (messageKey ? { allowed: false, reason, messageKey } : { allowed: false, reason });

const closedUpFirst = field({
  connections: [
    { status: "closed_boundary", direction: "up", offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
    { status: "open", direction: "up", offset: 3, targetMapId: "MAP_ROUTE1" },
  ],
});
const shortGrid = field({ collisionGrid: [0, 0, 0] });

describe("evaluateStep", () => {
  it.each<[string, MapBundle, number, number, Direction, StepPrediction | ReturnType<typeof refused>]>([
    ["plain ground", field(), 0, 0, "right", walk(1, 0)],
    ["off the top through an open connection, clamped to y 0", field(), 3, 0, "up", walk(3, 0, true)],
    ["the first connection of a side decides", closedUpFirst, 3, 0, "up", refused("closed_boundary", "MAP_BOUNDARY_CLOSED_PHASE1")],
    ["off the bottom at a closed boundary", field(), 0, 3, "down", refused("closed_boundary", "MAP_BOUNDARY_CLOSED_PHASE1")],
    ["off a side without a connection", field(), 0, 0, "left", refused("out_of_bounds")],
    ["off the right edge without a connection", field(), 4, 0, "right", refused("out_of_bounds")],
    ["no connections at all", field({ connections: [] }), 0, 0, "up", refused("out_of_bounds")],
    ["over a ledge in its direction, whatever its own collision", field(), 1, 1, "right", jump(3, 1)],
    ["onto a ledge against its direction", field(), 3, 1, "left", refused("collision_blocked")],
    ["onto a ledge from above", field(), 2, 0, "down", refused("collision_blocked")],
    ["onto a ledge from below", field(), 2, 2, "up", refused("collision_blocked")],
    ["over a ledge whose landing lies outside the map", field(), 3, 1, "right", refused("out_of_bounds")],
    ["over a ledge onto a blocked landing", field(), 1, 1, "down", refused("collision_blocked")],
    ["onto a locked warp with collision 0", field(), 3, 2, "down", refused("locked_warp", "MAP_WARP_LOCKED_PHASE1")],
    ["onto an open warp with collision 1", field(), 4, 2, "down", walk(4, 3, true)],
    ["into a blocked tile", field(), 2, 2, "down", refused("collision_blocked")],
    ["impassable_north with collision 0 is plain ground", field(), 0, 1, "down", walk(0, 2)],
    ["past the end of a short collision grid", shortGrid, 2, 0, "right", refused("collision_blocked")],
    ["inside a short collision grid", shortGrid, 0, 0, "right", walk(1, 0)],
    ["a missing tile kind reads as normal", field({ tileKindGrid: [] }), 1, 1, "right", refused("collision_blocked")],
  ])("%s", (_name, bundle, x, y, direction, expected) => {
    expect(evaluateStep(bundle, x, y, direction)).toEqual(expected);
  });
});

describe("direction tables", () => {
  it("moves one tile per direction, y growing downwards", () => {
    expect([...directionDeltas]).toEqual([
      ["up", { dx: 0, dy: -1 }],
      ["down", { dx: 0, dy: 1 }],
      ["left", { dx: -1, dy: 0 }],
      ["right", { dx: 1, dy: 0 }],
    ]);
    expect([...ledgeDirections]).toEqual([
      ["jump_east", "right"],
      ["jump_west", "left"],
      ["jump_north", "up"],
      ["jump_south", "down"],
    ]);
  });
});

describe("followerAfterStep", () => {
  const step = { prevPlayerX: 4, prevPlayerY: 4, nextPlayerX: 4, nextPlayerY: 3, moveDirection: "up" as const };

  it.each([
    [1, { visible: true, x: 4, y: 4 }],
    [493, { visible: true, x: 4, y: 4 }],
    [494, { visible: false, x: 4, y: 3 }],
    [0, { visible: false, x: 4, y: 3 }],
    [25.5, { visible: false, x: 4, y: 3 }],
  ])("lead %d", (leadSpeciesId, expected) => {
    expect(followerAfterStep({ ...step, leadSpeciesId })).toEqual({ ...expected, facing: "up" });
  });
});
