/**
 * The local player's held input turned into predicted steps: which direction counts, how often a
 * step is taken, and where the player and its follower stand after it. The scene shows the result
 * at once; the server's snapshots and rejections correct it.
 */
import { lookupDisplayName } from "../data/displayName";
import { offlineGameDatabase } from "../data/offlineGameDatabase";
import type { MoveRejection } from "../net/worldSessionTypes";
import type { WorldPlayer, WorldSnapshot } from "../net/worldSnapshot";
import type { Direction } from "../protocol/enums";
import type { HeldMovement } from "./inputManager";
import { evaluateStep, followerAfterStep, type FollowerStep } from "./movement";

export const walkMsPerTile = 240;
export const runMsPerTile = 135;

export interface LocalPrediction {
  readonly mapId: string;
  readonly x: number;
  readonly y: number;
  readonly facing: string;
  readonly followerX: number;
  readonly followerY: number;
  readonly followerFacing: string;
}

export interface HeldInput {
  readonly keys: HeldMovement;
  /** the on-screen pad wins over keys */
  readonly virtualDirection: Direction | undefined;
  readonly virtualRun: boolean;
  readonly autoSprint: boolean;
}

/** One step taken from held input: always reported to the owner, whatever the judgement. */
export interface HeldStep {
  readonly direction: Direction;
  readonly running: boolean;
  /** frame time before which no further step is taken */
  readonly nextInputAtMs: number;
  readonly prediction: LocalPrediction;
  /** the embedded text of a refusal's message, to show as a hint */
  readonly hint?: string;
  /** set when the player walks on this map: the tile it walks to and its follower's place */
  readonly walk?: { readonly x: number; readonly y: number; readonly follower: FollowerStep };
}

const directionOrder: readonly Direction[] = ["up", "down", "left", "right"];

export function heldDirection(input: Pick<HeldInput, "keys" | "virtualDirection">): Direction | undefined {
  return input.virtualDirection ?? directionOrder.find((direction) => input.keys[direction]);
}

export const stepIntervalMs = (running: boolean): number => (running ? runMsPerTile : walkMsPerTile);

/** A system message as the embedded tables have it in zh-Hans; the user's pack is not asked. */
export function blockedHintText(messageKey: string): string {
  return lookupDisplayName(offlineGameDatabase, "systemMessages", messageKey, "zh-Hans");
}

/** The prediction where the server has the local player, for a new map or the first snapshot. */
export function predictionAt(mapId: string, player: WorldPlayer): LocalPrediction {
  const { x, y, facing, followerX, followerY, followerFacing } = player;
  return { mapId, x, y, facing, followerX, followerY, followerFacing };
}

/** The rejection fields a prediction is reconciled with. */
export type ServerRejection = Pick<MoveRejection, "authoritativeX" | "authoritativeY" | "authoritativeFacing" | "messageKey">;

/** Back to the server's tile and facing; the follower stays. A rejection naming no tile keeps that coordinate. */
export function predictionAfterRejection(prediction: LocalPrediction, rejection: ServerRejection): LocalPrediction {
  return {
    ...prediction,
    x: rejection.authoritativeX ?? prediction.x,
    y: rejection.authoritativeY ?? prediction.y,
    facing: rejection.authoritativeFacing,
  };
}

/**
 * The step that held input takes at frame time t, or undefined when none is due: no local player,
 * the player in battle, nothing held, or the previous step's interval not over.
 */
export function takeHeldStep(
  t: number,
  nextInputAtMs: number,
  snapshot: WorldSnapshot | undefined,
  prediction: LocalPrediction | undefined,
  input: HeldInput,
): HeldStep | undefined {
  const player = snapshot?.localPlayer;
  if (!snapshot || !prediction || !player || player.battleMode !== "none" || t < nextInputAtMs) return undefined;
  const direction = heldDirection(input);
  if (direction === undefined) return undefined;
  const running = (input.autoSprint || input.virtualRun) && snapshot.mapBundle.allowRunning;
  const taken = { direction, running, nextInputAtMs: t + stepIntervalMs(running) };
  const judged = evaluateStep(snapshot.mapBundle, prediction.x, prediction.y, direction);
  const turned = { ...prediction, facing: direction };
  if (!judged.allowed) {
    const hint = judged.messageKey === undefined ? {} : { hint: blockedHintText(judged.messageKey) };
    return { ...taken, prediction: turned, ...hint };
  }
  // a transfer keeps the player where it stands until the server moves it to the other map
  if (judged.willTransferMap) return { ...taken, prediction: turned };
  const follower = followerAfterStep({
    leadSpeciesId: player.leadSpeciesId,
    prevPlayerX: prediction.x,
    prevPlayerY: prediction.y,
    nextPlayerX: judged.nextX,
    nextPlayerY: judged.nextY,
    moveDirection: direction,
  });
  return {
    ...taken,
    prediction: {
      ...turned,
      x: judged.nextX,
      y: judged.nextY,
      followerX: follower.x,
      followerY: follower.y,
      followerFacing: follower.facing,
    },
    walk: { x: judged.nextX, y: judged.nextY, follower },
  };
}
