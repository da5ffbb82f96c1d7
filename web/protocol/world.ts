/** World entry, the login queue, server status and the world room's own records and requests. */
import { z } from "zod";
import { duplicateLoginCloseCode, starterSpeciesIds } from "./constants";
import { Direction, MapId } from "./enums";
import { mapBundleSchema } from "./map";
import { anyObject, enumeration, int, onFirstUse, record, text, uuid, type EnumValue, type RecordOf } from "./receipt";
import { speciesIdRule } from "./account";

export const channelIdBounds = { min: 1, max: 99 } as const;
export const channelIdRule = int(channelIdBounds);

/** Opaque to the client: carried unchanged from the server's answer to the room service. */
export const seatReservationSchema = onFirstUse(() => anyObject());
export type SeatReservation = RecordOf<typeof seatReservationSchema>;

// ---------------------------------------------------------------- HTTP bodies and answers

export const worldEnterRequestSchema = onFirstUse(() => record({
  characterId: uuid(),
  preferredChannelId: channelIdRule.default(1),
  /** present when entering after the login queue reported "ready" */
  queueTicketId: text({ min: 8, max: 64 }).optional(),
}));
export type WorldEnterRequest = z.input<typeof worldEnterRequestSchema>;

/** The world room's join options on the server; the client joins with a seat reservation instead. */
export const worldJoinOptionsSchema = onFirstUse(() => record({
  accessToken: text({ min: 1 }),
  characterId: uuid(),
  channelId: channelIdRule.default(1),
}));
export type WorldJoinOptions = z.input<typeof worldJoinOptionsSchema>;

export const worldEnterResponseSchema = onFirstUse(() => record({
  seatReservation: seatReservationSchema,
  mapId: MapId.schema,
  resolvedChannelId: channelIdRule,
  mapBundle: mapBundleSchema,
  devToolsEnabled: z.boolean(),
}));
export type WorldEnterResponse = RecordOf<typeof worldEnterResponseSchema>;

/** Answer of world entry with status 202: the server is full, wait in the queue. */
export const loginQueueTicketSchema = onFirstUse(() => record({
  queued: z.literal(true),
  ticketId: text({ min: 8 }),
  characterId: uuid(),
  preferredChannelId: channelIdRule,
  position: int({ min: 1 }),
  queueLength: int({ min: 1 }),
  estimatedWaitSeconds: int({ min: 0 }),
  pollAfterMs: int({ min: 1 }),
}));
export type LoginQueueTicket = RecordOf<typeof loginQueueTicketSchema>;

export const LoginQueueState = enumeration(["waiting", "ready", "expired"]);
export type LoginQueueState = EnumValue<typeof LoginQueueState>;

export const loginQueueStatusSchema = onFirstUse(() => record({
  ticketId: text({ min: 8 }),
  status: LoginQueueState.schema,
  position: int({ min: 0 }),
  queueLength: int({ min: 0 }),
  estimatedWaitSeconds: int({ min: 0 }),
  pollAfterMs: int({ min: 1 }),
}));
export type LoginQueueStatus = RecordOf<typeof loginQueueStatusSchema>;

export const channelOccupancySchema = onFirstUse(() => record({
  channelId: channelIdRule,
  onlineCount: int({ min: 0 }),
  maxClients: int({ min: 1 }).default(60),
}));
export type ChannelOccupancy = RecordOf<typeof channelOccupancySchema>;

export const mapChannelListSchema = onFirstUse(() => record({
  mapId: MapId.schema,
  channels: z.array(channelOccupancySchema),
}));
export type MapChannelList = RecordOf<typeof mapChannelListSchema>;

export const ServerLoadLevel = enumeration(["low", "medium", "high", "full"]);
export type ServerLoadLevel = EnumValue<typeof ServerLoadLevel>;

export const serverChannelStatusSchema = onFirstUse(() => record({
  channelId: channelIdRule,
  onlinePlayers: int({ min: 0 }),
  maxPlayers: int({ min: 1 }),
  activeMapCount: int({ min: 0 }),
  loadLevel: ServerLoadLevel.schema,
}));
export type ServerChannelStatus = RecordOf<typeof serverChannelStatusSchema>;

export const ServerState = enumeration(["online", "busy", "full"]);
export type ServerState = EnumValue<typeof ServerState>;

export const serverStatusSchema = onFirstUse(() => record({
  serverName: text({ min: 1 }),
  status: ServerState.schema,
  onlinePlayers: int({ min: 0 }),
  maxConcurrentSessions: int({ min: 1 }),
  queueLength: int({ min: 0 }),
  estimatedQueueWaitSeconds: int({ min: 0 }),
  channels: z.array(serverChannelStatusSchema),
  checkedAtIso: text(),
}));
export type ServerStatus = RecordOf<typeof serverStatusSchema>;

// ---------------------------------------------------------------- world-room records

/** A player's battle state in the room state. */
export const BattleMode = enumeration(["none", "pve", "pvp"]);
export type BattleMode = EnumValue<typeof BattleMode>;

export const mapTransferMessageSchema = onFirstUse(() => record({
  seatReservation: seatReservationSchema,
  transferTicket: text({ min: 8 }),
  targetMapId: MapId.schema,
  resolvedChannelId: channelIdRule,
  spawnX: int({ min: 0 }),
  spawnY: int({ min: 0 }),
  facing: Direction.schema,
  /** absent when the client is expected to have the bundle or fetch it */
  mapBundle: mapBundleSchema.optional(),
}));
export type MapTransferMessage = RecordOf<typeof mapTransferMessageSchema>;

export const duplicateLoginKickedReason = "DUPLICATE_LOGIN_KICKED";

export const sessionKickedMessageSchema = onFirstUse(() => record({
  code: z.literal(duplicateLoginCloseCode),
  reason: z.literal(duplicateLoginKickedReason),
  message: text(),
  supersededByEpoch: int({ min: 1 }),
}));
export type SessionKickedMessage = RecordOf<typeof sessionKickedMessageSchema>;

// ---------------------------------------------------------------- world-room requests

/** Body of the requests that carry nothing. */
export const emptyBodySchema = onFirstUse(() => record({}));

export const moveRequestSchema = onFirstUse(() => record({
  seq: int({ min: 0 }),
  direction: Direction.schema,
  isRunning: z.boolean().default(false),
}));
export type MoveRequest = z.input<typeof moveRequestSchema>;

export const switchChannelRequestSchema = onFirstUse(() => record({ targetChannelId: channelIdRule }));
export type SwitchChannelRequest = z.input<typeof switchChannelRequestSchema>;

export const claimStarterRequestSchema = onFirstUse(() => record({
  starterSpeciesId: enumeration(starterSpeciesIds).schema,
}));
export type ClaimStarterRequest = z.input<typeof claimStarterRequestSchema>;

/** A developer tool, offered only while developer tools are on. */
export const devSetLeadRequestSchema = onFirstUse(() => record({
  speciesId: speciesIdRule,
  isShiny: z.boolean().default(false),
}));
export type DevSetLeadRequest = z.input<typeof devSetLeadRequestSchema>;

export const requestRpgStateRequestSchema = emptyBodySchema;

export const interactNpcRequestSchema = onFirstUse(() => record({ npcLocalIndex: int({ min: 0 }) }));
export type InteractNpcRequest = z.input<typeof interactNpcRequestSchema>;

/** Sent once when the user logs out, before the client leaves the room. */
export const logoutRequestSchema = emptyBodySchema;

// ---------------------------------------------------------------- followers

/** Species with a ground follower sprite; the movement rule and the room's player list both ask. */
export function isFollowerSpecies(speciesId: number): boolean {
  return Number.isInteger(speciesId) && speciesId >= 1 && speciesId <= 493;
}
