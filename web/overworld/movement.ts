/**
 * Local prediction of one player step on a map bundle, and where the follower goes with it. The
 * server judges every step; this only lets the overworld move at once and agree with it.
 */
import type { Direction, TileKind } from "../protocol/enums";
import { mapCellAt, type MapBundle } from "../protocol/map";
import { isFollowerSpecies } from "../protocol/world";

export { isFollowerSpecies };

export interface TileDelta {
  readonly dx: number;
  readonly dy: number;
}

/** x grows to the right, y downwards. */
export const directionDeltas: ReadonlyMap<Direction, TileDelta> = new Map([
  ["up", { dx: 0, dy: -1 }],
  ["down", { dx: 0, dy: 1 }],
  ["left", { dx: -1, dy: 0 }],
  ["right", { dx: 1, dy: 0 }],
]);

/** One-way ledges and the one direction each can be crossed in; other kinds mean nothing here. */
export const ledgeDirections: ReadonlyMap<TileKind, Direction> = new Map([
  ["jump_east", "right"],
  ["jump_west", "left"],
  ["jump_north", "up"],
  ["jump_south", "down"],
]);

export type StepRefusalReason = "out_of_bounds" | "closed_boundary" | "locked_warp" | "collision_blocked";

export type StepPrediction =
  | {
      readonly allowed: true;
      readonly willTransferMap: boolean;
      readonly nextX: number;
      readonly nextY: number;
      readonly jumpedLedge: boolean;
    }
  | {
      readonly allowed: false;
      readonly reason: StepRefusalReason;
      /** a system-message key, for a closed boundary or a locked warp */
      readonly messageKey?: string;
    };

const refused = (reason: StepRefusalReason, messageKey?: string): StepPrediction =>
  messageKey === undefined ? { allowed: false, reason } : { allowed: false, reason, messageKey };

const moved = (nextX: number, nextY: number, willTransferMap: boolean, jumpedLedge: boolean): StepPrediction => ({
  allowed: true,
  willTransferMap,
  nextX,
  nextY,
  jumpedLedge,
});

function insideMap(bundle: MapBundle, x: number, y: number): boolean {
  return x >= 0 && x < bundle.width && y >= 0 && y < bundle.height;
}

/** Collision 0 passes; anything else, a missing entry, or no cell at all blocks. */
function isPassable(bundle: MapBundle, x: number, y: number): boolean {
  return mapCellAt(bundle, x, y)?.blocked === false;
}

const clamp = (value: number, size: number): number => Math.min(Math.max(value, 0), size - 1);

/** Leaving the map: the first connection on that side decides. */
function stepOffEdge(bundle: MapBundle, x: number, y: number, direction: Direction): StepPrediction {
  const connection = bundle.connections.find((candidate) => candidate.direction === direction);
  if (!connection) return refused("out_of_bounds");
  if (connection.status === "closed_boundary") return refused("closed_boundary", connection.messageKey);
  return moved(clamp(x, bundle.width), clamp(y, bundle.height), true, false);
}

/** Crossing a ledge lands one tile beyond it, only in the ledge's own direction. */
function stepOverLedge(bundle: MapBundle, x: number, y: number, direction: Direction, ledge: Direction, delta: TileDelta): StepPrediction {
  if (ledge !== direction) return refused("collision_blocked");
  const landX = x + delta.dx;
  const landY = y + delta.dy;
  if (!insideMap(bundle, landX, landY)) return refused("out_of_bounds");
  return isPassable(bundle, landX, landY) ? moved(landX, landY, false, true) : refused("collision_blocked");
}

/** Judges one step from (x, y) on the bundle. */
export function evaluateStep(bundle: MapBundle, x: number, y: number, direction: Direction): StepPrediction {
  const delta = directionDeltas.get(direction) ?? { dx: 0, dy: 0 };
  const targetX = x + delta.dx;
  const targetY = y + delta.dy;
  if (!insideMap(bundle, targetX, targetY)) return stepOffEdge(bundle, targetX, targetY, direction);
  const warp = bundle.warps.find((candidate) => candidate.x === targetX && candidate.y === targetY);
  if (warp) return warp.status === "locked" ? refused("locked_warp", warp.messageKey) : moved(targetX, targetY, true, false);
  const ledge = ledgeDirections.get(mapCellAt(bundle, targetX, targetY)?.tileKind ?? "normal");
  if (ledge !== undefined) return stepOverLedge(bundle, targetX, targetY, direction, ledge, delta);
  return isPassable(bundle, targetX, targetY) ? moved(targetX, targetY, false, false) : refused("collision_blocked");
}

export interface FollowerStepInput {
  readonly leadSpeciesId: number;
  readonly prevPlayerX: number;
  readonly prevPlayerY: number;
  readonly nextPlayerX: number;
  readonly nextPlayerY: number;
  readonly moveDirection: Direction;
}

export interface FollowerStep {
  readonly visible: boolean;
  readonly x: number;
  readonly y: number;
  readonly facing: Direction;
}

/** A lead with a ground sprite follows onto the player's previous tile; any other stays hidden on the new one. */
export function followerAfterStep(step: FollowerStepInput): FollowerStep {
  const visible = isFollowerSpecies(step.leadSpeciesId);
  return visible
    ? { visible, x: step.prevPlayerX, y: step.prevPlayerY, facing: step.moveDirection }
    : { visible, x: step.nextPlayerX, y: step.nextPlayerY, facing: step.moveDirection };
}
