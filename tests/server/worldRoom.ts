/**
 * The stand-in world room: one room per map and channel, whose synchronised state holds the
 * players of the map keyed by session id. It judges steps with the map's bundle, answers with the
 * authoritative tile, moves players between maps with fresh seat reservations, keeps a dropped
 * seat for a while, and logs every message a client sends.
 */
import { matchMaker, Room, type Client } from "@colyseus/core";
import { MapSchema, schema, t, type SchemaType } from "@colyseus/schema";
import { Direction } from "../../web/protocol/enums";
import { readFields } from "../../web/protocol/receipt";
import type { MapBundle } from "../../web/protocol/map";
import { evaluateStep, followerAfterStep } from "../../web/overworld/movement";
import type { MapBook } from "./mapBook";
import type { RoomRegistry, SeatedClient } from "./roomRegistry";

export const WorldPlayerState = schema(
  {
    characterId: t.string().default(""),
    accountId: t.string().default(""),
    name: t.string().default(""),
    avatarPreset: t.string().default("kesh_male"),
    x: t.number().default(0),
    y: t.number().default(0),
    facing: t.string().default("down"),
    isRunning: t.boolean().default(false),
    stepSeq: t.number().default(0),
    gold: t.number().default(0),
    leadSpeciesId: t.number().default(0),
    leadIsShiny: t.boolean().default(false),
    followerVisible: t.boolean().default(false),
    followerX: t.number().default(0),
    followerY: t.number().default(0),
    followerFacing: t.string().default("down"),
    battleMode: t.string().default("none"),
    battleRoomId: t.string().default(""),
  },
  "WorldPlayerState",
);
export type WorldPlayerState = SchemaType<typeof WorldPlayerState>;

export const WorldState = schema({ players: t.map(WorldPlayerState) }, "WorldState");
export type WorldState = SchemaType<typeof WorldState>;

export type WorldPlayerFields = Partial<Record<keyof WorldPlayerState, string | number | boolean>>;

/** What world entry and transfers reserve a seat with; the room fills the player from it. */
export interface WorldSeatOptions {
  readonly mapId: string;
  readonly channelId: number;
  readonly player: WorldPlayerFields;
}

export interface WorldRoomContext {
  readonly registry: RoomRegistry;
  readonly maps: MapBook;
  /** while true, a joining client is seated without "world_ready" */
  readonly worldReadyWithheld?: () => boolean;
}

/** Seconds a dropped client may take to resume its seat. */
const reconnectionWindowSeconds = 20;
/** Close codes of a lost connection, as the room client counts them; any other close ends the seat. */
const dropCodes = new Set([1001, 1005, 1006, 4010]);
const kickCloseCode = 4001;
const kickReason = "DUPLICATE_LOGIN_KICKED";

export interface TransferOptions {
  readonly spawnX?: number;
  readonly spawnY?: number;
  /** false sends the message without the bundle, so the client must have or fetch it */
  readonly includeBundle?: boolean;
}

function playerOf(seated: SeatedClient): WorldPlayerState {
  const player = (seated.room.state as WorldState).players.get(seated.client.sessionId);
  if (!player) throw new Error(`session ${seated.client.sessionId} has no player`);
  return player;
}

function channelOf(seated: SeatedClient): number {
  return (seated.room as unknown as { channelId: number }).channelId;
}

function mapOf(seated: SeatedClient): string {
  return (seated.room as unknown as { mapId: string }).mapId;
}

/** Where a player lands: on the target's warp back to the origin, else across the edge, else the middle. */
function spawnTile(target: MapBundle, originMapId: string, player: WorldPlayerState, direction?: string) {
  const back = target.warps.find((warp) => warp.status === "open" && warp.destMapId === originMapId);
  if (back) return { x: back.x, y: back.y };
  const clampX = Math.min(Math.max(player.x, 0), target.width - 1);
  const clampY = Math.min(Math.max(player.y, 0), target.height - 1);
  if (direction === "up") return { x: clampX, y: target.height - 1 };
  if (direction === "down") return { x: clampX, y: 0 };
  if (direction === "left") return { x: target.width - 1, y: clampY };
  if (direction === "right") return { x: 0, y: clampY };
  return { x: Math.floor(target.width / 2), y: Math.floor(target.height / 2) };
}

/** Reserves a seat on the target map for the client's player and sends "map_transfer". */
export async function sendMapTransfer(
  context: WorldRoomContext,
  seated: SeatedClient,
  targetMapId: string,
  options: TransferOptions & { direction?: string } = {},
): Promise<void> {
  const target = context.maps.bundle(targetMapId);
  if (!target) throw new Error(`unknown map ${targetMapId}`);
  const player = playerOf(seated);
  const spawn = spawnTile(target, mapOf(seated), player, options.direction);
  const spawnX = options.spawnX ?? spawn.x;
  const spawnY = options.spawnY ?? spawn.y;
  const facing = player.facing;
  const channelId = channelOf(seated);
  const fields = { ...(player.toJSON() as WorldPlayerFields), x: spawnX, y: spawnY, followerX: spawnX, followerY: spawnY };
  const seat: WorldSeatOptions = { mapId: targetMapId, channelId, player: fields };
  const seatReservation = await matchMaker.joinOrCreate("world", seat);
  seated.client.send("map_transfer", {
    seatReservation,
    transferTicket: `transfer-${seatReservation.sessionId}`,
    targetMapId,
    resolvedChannelId: channelId,
    spawnX,
    spawnY,
    facing,
    ...(options.includeBundle === false ? {} : { mapBundle: target }),
  });
}

function placePlayer(room: Room, key: string, fields: WorldPlayerFields): void {
  const player = new WorldPlayerState();
  Object.assign(player, fields);
  (room.state as WorldState).players.set(key, player);
}

/** A player in the client's room without a client of its own: another trainer on the same map. */
export function addBystander(seated: SeatedClient, fields: WorldPlayerFields): void {
  placePlayer(seated.room, `bystander-${String(fields.characterId ?? "")}`, fields);
}

/** Announces the takeover, then closes with the duplicate-login code. */
export function kickDuplicateLogin(seated: SeatedClient, sessionEpoch = 1): void {
  seated.client.send("session_kicked", {
    code: kickCloseCode,
    reason: kickReason,
    message: "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线",
    supersededByEpoch: sessionEpoch + 1,
  });
  seated.client.leave(kickCloseCode, kickReason);
}

/** A world room type over the given registry and maps. */
export function defineWorldRoom(context: WorldRoomContext) {
  return class WorldRoom extends Room<{ state: WorldState }> {
    mapId = "";
    channelId = 1;

    onCreate(options: WorldSeatOptions) {
      this.mapId = options.mapId;
      this.channelId = options.channelId;
      this.autoDispose = true;
      this.setState(new WorldState({ players: new MapSchema<WorldPlayerState>() }));
      this.onMessage("*", (client: Client, type: string | number, message: unknown) => {
        context.registry.record("world", this, client, type, message);
        if (type === "move") void this.judgeStep(client, message);
      });
    }

    onJoin(client: Client, options: WorldSeatOptions) {
      placePlayer(this, client.sessionId, options.player);
      context.registry.seat("world", this, client);
      if (context.worldReadyWithheld?.()) return;
      client.send("world_ready", { mapId: this.mapId, channelId: this.channelId, sessionEpoch: 1, devToolsEnabled: false });
    }

    async onDrop(client: Client, code?: number) {
      if (code !== undefined && dropCodes.has(code)) await this.allowReconnection(client, reconnectionWindowSeconds);
    }

    onReconnect(client: Client) {
      context.registry.reseat(client);
      client.send("session_reconnected", {});
    }

    onLeave(client: Client, code?: number) {
      this.state.players.delete(client.sessionId);
      context.registry.unseat(client.sessionId, code);
    }

    /** The server's own judgement of a step, answered with the authoritative tile. */
    private async judgeStep(client: Client, raw: unknown): Promise<void> {
      const player = this.state.players.get(client.sessionId);
      const bundle = context.maps.bundle(this.mapId);
      if (!player || !bundle) return;
      const body = readFields(raw);
      const seq = body.number("seq", 0);
      const direction = body.member("direction", Direction);
      if (!direction) return void this.refuseStep(client, player, seq, "invalid_direction");
      const step = evaluateStep(bundle, player.x, player.y, direction);
      if (!step.allowed) {
        player.facing = direction;
        return void this.refuseStep(client, player, seq, step.reason, step.messageKey);
      }
      const before = { x: player.x, y: player.y };
      const follower = followerAfterStep({
        leadSpeciesId: player.leadSpeciesId,
        prevPlayerX: player.x,
        prevPlayerY: player.y,
        nextPlayerX: step.nextX,
        nextPlayerY: step.nextY,
        moveDirection: direction,
      });
      Object.assign(player, {
        x: step.nextX,
        y: step.nextY,
        facing: direction,
        isRunning: body.truthy("isRunning"),
        stepSeq: seq,
        followerVisible: follower.visible,
        followerX: follower.x,
        followerY: follower.y,
        followerFacing: follower.facing,
      });
      client.send("move_ack", { seq, x: step.nextX, y: step.nextY, facing: direction, jumpedLedge: step.jumpedLedge });
      // Crossing an edge keeps the player on the clamped tile it stood on; entering a warp moves it.
      const crossedEdge = step.nextX === before.x && step.nextY === before.y;
      if (step.willTransferMap) await this.transferThrough(client, bundle, step, crossedEdge ? direction : undefined);
    }

    private refuseStep(client: Client, player: WorldPlayerState, seq: number, reason: string, messageKey?: string): void {
      client.send("move_rejected", {
        seq,
        reason,
        ...(messageKey === undefined ? {} : { messageKey }),
        authoritativeX: player.x,
        authoritativeY: player.y,
        authoritativeFacing: player.facing,
      });
    }

    /** A step onto an open warp or across an open edge takes the player to the other map. */
    private async transferThrough(client: Client, bundle: MapBundle, at: { nextX: number; nextY: number }, edge?: Direction): Promise<void> {
      const warp = bundle.warps.find((candidate) => candidate.x === at.nextX && candidate.y === at.nextY);
      const connection = bundle.connections.find((candidate) => candidate.direction === edge);
      const targetMapId =
        edge === undefined
          ? warp?.status === "open" ? warp.destMapId : undefined
          : connection?.status === "open" ? connection.targetMapId : undefined;
      if (targetMapId === undefined) return;
      const seated = context.registry.find(client.sessionId);
      await sendMapTransfer(context, seated, targetMapId, edge === undefined ? {} : { direction: edge });
    }
  };
}
