/**
 * Hand-written answers of the stand-in game server, as plain objects. They are written from the
 * wire description, never built with the client's schemas, so a wrong schema shows up as a failed
 * receipt. Each function returns a fresh object that a test may change.
 */

export const ids = {
  account: "3f0c2a9e-5b1d-4c7a-9e2f-1a2b3c4d5e6f",
  character: "7d9e8f10-2a3b-4c5d-8e6f-0a1b2c3d4e5f",
  secondCharacter: "8a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d",
  lead: "b1c2d3e4-f5a6-4b7c-8d9e-0f1a2b3c4d5e",
  friend: "c2d3e4f5-a6b7-4c8d-9e0f-1a2b3c4d5e6f",
  request: "d3e4f5a6-b7c8-4d9e-8f0a-1b2c3d4e5f6a",
  blocked: "e4f5a6b7-c8d9-4e0f-9a1b-2c3d4e5f6a7b",
  guild: "f5a6b7c8-d9e0-4f1a-8b2c-3d4e5f6a7b8c",
  invite: "a6b7c8d9-e0f1-4a2b-9c3d-4e5f6a7b8c9d",
  member: "b7c8d9e0-f1a2-4b3c-8d4e-5f6a7b8c9d0e",
} as const;

export const accessToken = "stand-in-token-0001";
export const isoTime = "2025-01-02T03:04:05Z";

export function accountFixture() {
  return { id: ids.account, username: "kesh_trainer", role: "player", createdAt: isoTime };
}

export function shinyCounterFixture() {
  return { totalWildEncounters: 12, encountersSinceLastShiny: 12, totalShinyEncounters: 0 };
}

export function characterFixture() {
  return {
    id: ids.character,
    accountId: ids.account,
    slotIndex: 1,
    name: "凯什_01",
    avatarPreset: "kesh_male",
    mapId: "MAP_CORVIN_TOWN",
    x: 5,
    y: 7,
    facing: "down",
    respawnMapId: "MAP_CORVIN_TOWN",
    respawnX: 5,
    respawnY: 7,
    gold: 3000,
    rivalName: "tarek",
    startingRegion: "velmora",
    playTimeSeconds: 360,
    badgeCount: 0,
    varndexSeenCount: 3,
    varndexCaughtCount: 1,
    shinyCounter: shinyCounterFixture(),
    leadVarnok: { id: ids.lead, speciesId: 4, level: 5, gender: "male", isShiny: false },
    createdAt: isoTime,
  };
}

/** The fixture's shape with any text in its fields, for characters made at run time. */
type Loose<T> = T extends string ? string : T extends object ? { [K in keyof T]: Loose<T[K]> } : T;
export type CharacterRecord = Loose<ReturnType<typeof characterFixture>>;

export function authResponseFixture() {
  return {
    accessToken,
    expiresInSeconds: 3600,
    account: accountFixture(),
    characters: [characterFixture()],
  };
}

export function characterListFixture() {
  return { account: accountFixture(), characters: [characterFixture()], activeCharacterId: null };
}

export function deleteCharacterFixture() {
  return { deletedCharacterId: ids.character, remainingCharacters: [] };
}

export function serverStatusFixture() {
  return {
    serverName: "测试服务器",
    status: "online",
    onlinePlayers: 12,
    maxConcurrentSessions: 500,
    queueLength: 0,
    estimatedQueueWaitSeconds: 0,
    channels: [{ channelId: 1, onlinePlayers: 12, maxPlayers: 60, activeMapCount: 3, loadLevel: "low" }],
    checkedAtIso: isoTime,
  };
}

export function queueTicketFixture(ticketId: string, position: number) {
  return {
    queued: true,
    ticketId,
    characterId: ids.character,
    preferredChannelId: 1,
    position,
    queueLength: position + 2,
    estimatedWaitSeconds: position * 10,
    pollAfterMs: 1000,
  };
}

export function queueStatusFixture(ticketId: string, status: "waiting" | "ready" | "expired", position: number) {
  return {
    ticketId,
    status,
    position,
    queueLength: position,
    estimatedWaitSeconds: position * 10,
    pollAfterMs: 1000,
  };
}

export function mapChannelsFixture(mapId: string) {
  return {
    mapId,
    channels: [
      { channelId: 1, onlineCount: 8, maxClients: 60 },
      { channelId: 2, onlineCount: 0 },
    ],
  };
}

/** A 2 by 2 town with one warp, one closed edge and one non-player character. */
export function mapBundleFixture(mapId = "MAP_CORVIN_TOWN") {
  return {
    mapId,
    contentHash: "c0ffee00c0ffee00",
    goldenRegion: "corvin_town",
    name: { "zh-Hans": "科尔文镇", en: "Corvin Town" },
    width: 2,
    height: 2,
    allowRunning: true,
    allowCycling: false,
    tilesetPairSlug: "general__corvin_town",
    borderWidth: 1,
    borderHeight: 1,
    borderMetatileIds: [1],
    borderLayerTypes: [0],
    metatileIdGrid: [0, 1, 16, 17],
    layerTypeGrid: [0, 1, 2, 0],
    collisionGrid: [0, 0, 1, 0],
    tileKindGrid: ["normal", "tall_grass", "warp", "sign"],
    warps: [{ status: "open", warpIndex: 0, x: 0, y: 1, destMapId: "MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F" }],
    connections: [
      { status: "open", direction: "up", offset: 0, targetMapId: "MAP_ROUTE1" },
      { status: "closed_boundary", direction: "down", offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
    ],
    npcs: [
      {
        localIndex: 0,
        graphicsSlug: "villager_01",
        x: -1,
        y: 1,
        facing: "left",
        isInteractableStarterHollin: false,
        roleKind: "villager",
      },
    ],
    adjacentOpenMapIds: ["MAP_ROUTE1"],
  };
}

export function monsterStatsFixture() {
  return { hp: 39, atk: 52, def: 43, spa: 60, spd: 50, spe: 65 };
}

export function varndexProgressFixture() {
  return {
    characterId: ids.character,
    maxSpeciesId: 649,
    seenTotal: 2,
    caughtTotal: 1,
    shinyTotal: 0,
    entries: [
      { speciesId: 4, seenAtIso: isoTime, caughtAtIso: isoTime, seenCount: 1, caughtCount: 1, caughtShiny: false },
      { speciesId: 16, seenAtIso: isoTime, caughtAtIso: null, seenCount: 3, caughtCount: 0, caughtShiny: false },
    ],
  };
}

export function speciesDetailFixture(speciesId = 4) {
  return {
    speciesId,
    identifier: "emberkit",
    nameZh: "焰崽",
    nameEn: "Emberkit",
    genusZh: "火苗",
    generation: 1,
    types: ["fire"],
    baseStats: monsterStatsFixture(),
    baseStatTotal: 309,
    abilities: [
      { nameEn: "Blaze", nameZh: "猛火", isHidden: false },
      { nameEn: "Solar Power", nameZh: "太阳之力", isHidden: true },
    ],
    eggGroups: ["monster", "dragon"],
    genderRate: 1,
    captureRate: 45,
    heightM: 0.6,
    weightKg: 8.5,
    growthRateId: 4,
    baseExpYield: 62,
    evYield: { hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 1 },
    isLegendary: false,
    isMythical: false,
    hasMrtlFollowerSprite: true,
    evolutionNodes: [
      { speciesId: 4, nameZh: "焰崽", nameEn: "Emberkit", stage: 0, types: ["fire"] },
      { speciesId: 5, nameZh: "焰兽", nameEn: "Emberbeast", stage: 1, types: ["fire"] },
    ],
    evolutionEdges: [
      { fromSpeciesId: 4, toSpeciesId: 5, fromNameZh: "焰崽", toNameZh: "焰兽", conditionZh: "等级 16" },
    ],
    wildHabitats: [{ mapId: "MAP_ROUTE1", mapNameZh: "1号道路", minLevel: 2, maxLevel: 4, ratePercent: 12.5 }],
    levelUpMoves: [{ moveId: 10, moveNameZh: "抓", moveNameEn: "Scratch", moveType: "normal", learnLevel: 1 }],
  };
}

export function trainerCardFixture() {
  return {
    characterId: ids.character,
    trainerCode: "TC-0001",
    characterName: "凯什_01",
    avatarPreset: "kesh_male",
    rivalName: "tarek",
    startingRegion: "velmora",
    createdAtIso: isoTime,
    playTimeSeconds: 360,
    gold: 3000,
    motto: "向前冲",
    favoriteSpeciesId: 4,
    pvpWins: 1,
    pvpLosses: 2,
    trainersDefeated: 3,
    varnokCaughtTotal: 1,
    varnokEvolvedTotal: 0,
    varndexSeenCount: 2,
    varndexCaughtCount: 1,
    varndexMaxSpecies: 649,
    shinyCounter: shinyCounterFixture(),
    badges: [
      {
        index: 1,
        flagKey: "FLAG_BADGE01_GET",
        nameZh: "岩石徽章",
        nameEn: "Stone Badge",
        gymCityZh: "格里斯克市",
        leaderZh: "布洛",
        availableNow: true,
        earned: false,
        earnedAtIso: null,
      },
    ],
  };
}

export function socialPreferencesFixture() {
  return { autoRejectFriendRequests: false, autoRejectGuildInvites: true, autoRejectDuelRequests: false };
}

export function socialOverviewFixture() {
  return {
    characterId: ids.character,
    friends: [
      {
        characterId: ids.friend,
        characterName: "莉娜",
        online: true,
        mapId: "MAP_ROUTE1",
        channelId: 1,
        sinceIso: isoTime,
      },
    ],
    incomingRequests: [
      {
        requestId: ids.request,
        direction: "incoming",
        characterId: ids.secondCharacter,
        characterName: "Rowan",
        createdAtIso: isoTime,
      },
    ],
    outgoingRequests: [],
    blocks: [
      { blockedCharacterId: ids.blocked, blockedCharacterName: "spam_bot", reason: "刷屏", createdAtIso: isoTime },
    ],
    preferences: socialPreferencesFixture(),
  };
}

export function friendRequestResultFixture() {
  return { requestId: ids.request, status: "pending", targetCharacterId: ids.friend, targetCharacterName: "莉娜" };
}

export function blockResponseFixture() {
  return { blockedCharacterId: ids.blocked, blockedCharacterName: "spam_bot", reason: "刷屏" };
}

export function guildMemberFixture() {
  return {
    characterId: ids.character,
    characterName: "凯什_01",
    role: "leader",
    online: true,
    mapId: null,
    channelId: null,
    joinedAtIso: isoTime,
  };
}

export function guildInviteFixture() {
  return {
    inviteId: ids.invite,
    guildId: ids.guild,
    guildName: "晨星会",
    guildTag: "MS",
    inviterCharacterId: ids.character,
    inviterCharacterName: "凯什_01",
    inviteeCharacterId: ids.friend,
    inviteeCharacterName: "莉娜",
    expiresAtIso: "2025-01-03T03:04:05.250Z",
    createdAtIso: isoTime,
  };
}

export function guildFixture() {
  return {
    id: ids.guild,
    name: "晨星会",
    tag: "MS",
    motto: "",
    leaderCharacterId: ids.character,
    maxMembers: 50,
    memberCount: 1,
    myRole: "leader",
    createdAtIso: isoTime,
    members: [guildMemberFixture()],
    outgoingInvites: [guildInviteFixture()],
  };
}

export function guildOverviewFixture() {
  return { characterId: ids.character, guild: guildFixture(), incomingInvites: [], createCostGold: 5000 };
}

export function guildInviteResponseFixture() {
  return {
    inviteId: ids.invite,
    guildId: ids.guild,
    targetCharacterId: ids.friend,
    targetCharacterName: "莉娜",
    expiresAtIso: "2025-01-03T03:04:05Z",
  };
}
