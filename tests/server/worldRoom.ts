/**
 * The stand-in world room: one room per map and channel, whose synchronised state holds the
 * players of the map keyed by session id. Every message a client sends is logged for the test.
 */
import { Room, type Client } from "@colyseus/core";
import { MapSchema, schema, t, type SchemaType } from "@colyseus/schema";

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

/** What world entry reserves a seat with; the room fills the player from it. */
export interface WorldSeatOptions {
  readonly mapId: string;
  readonly channelId: number;
  readonly player: Partial<Record<keyof WorldPlayerState, string | number | boolean>>;
}

export interface LoggedRoomMessage {
  readonly roomId: string;
  readonly sessionId: string;
  readonly type: string | number;
  readonly message: unknown;
}

/** Seconds a dropped client may take to resume its seat. */
const reconnectionWindowSeconds = 20;

/** A world room type that writes into the given log. */
export function defineWorldRoom(log: LoggedRoomMessage[]) {
  return class WorldRoom extends Room<{ state: WorldState }> {
    private mapId = "";
    private channelId = 1;

    onCreate(options: WorldSeatOptions) {
      this.mapId = options.mapId;
      this.channelId = options.channelId;
      this.autoDispose = true;
      this.setState(new WorldState({ players: new MapSchema<WorldPlayerState>() }));
      this.onMessage("*", (client: Client, type: string | number, message: unknown) => {
        log.push({ roomId: this.roomId, sessionId: client.sessionId, type, message });
      });
    }

    onJoin(client: Client, options: WorldSeatOptions) {
      const player = new WorldPlayerState();
      Object.assign(player, options.player);
      this.state.players.set(client.sessionId, player);
      client.send("world_ready", {
        mapId: this.mapId,
        channelId: this.channelId,
        sessionEpoch: 1,
        devToolsEnabled: false,
      });
    }

    async onDrop(client: Client) {
      await this.allowReconnection(client, reconnectionWindowSeconds);
    }

    onLeave(client: Client) {
      this.state.players.delete(client.sessionId);
    }
  };
}
