/** World-view records for the world-view tests and screenshots. */
import { mapBundleFixture, mapChannelsFixture } from "../../server/fixtures";
import { rpgStateFixture } from "../../server/roomFixtures";
import type { WorldPlayer, WorldSnapshot } from "../../../web/net/worldSession";
import { mapBundleSchema } from "../../../web/protocol/map";
import { rpgStateSchema, type RpgState } from "../../../web/protocol/rpg";
import { mapChannelListSchema, type ChannelOccupancy } from "../../../web/protocol/world";

export function worldPlayer(n: number, change: Partial<WorldPlayer> = {}): WorldPlayer {
  return {
    sessionId: `session-${n}`,
    characterId: `character-${n}`,
    accountId: `account-${n}`,
    name: `训练家${n}`,
    avatarPreset: "kesh_male",
    x: 3,
    y: 7,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 120,
    leadSpeciesId: 0,
    leadIsShiny: false,
    followerVisible: false,
    followerX: 0,
    followerY: 0,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...change,
  };
}

/** The local player alone on a map, or with `others` more players. */
export function worldSnapshot(mapId = "MAP_ROUTE1", others = 0, change: Partial<WorldSnapshot> = {}): WorldSnapshot {
  const me = worldPlayer(0, { leadSpeciesId: 25 });
  return {
    roomId: "room-1",
    sessionId: me.sessionId,
    sessionEpoch: 1,
    mapId,
    channelId: 1,
    mapBundle: mapBundleSchema.parse(mapBundleFixture(mapId)),
    devToolsEnabled: false,
    lastEventNote: "已进入地图",
    players: [me, ...Array.from({ length: others }, (_, i) => worldPlayer(i + 1))],
    localPlayer: me,
    ...change,
  };
}

export const rpgState = (): RpgState => rpgStateSchema.parse(rpgStateFixture());

export const mapChannels = (mapId = "MAP_ROUTE1"): readonly ChannelOccupancy[] =>
  mapChannelListSchema.parse(mapChannelsFixture(mapId)).channels;
