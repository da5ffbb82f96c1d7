/**
 * Hand-written bodies of world-room and battle-room messages, as plain objects written from the
 * wire description (never built with the client's schemas). Each call returns a fresh object.
 */
import { ids, mapBundleFixture, monsterStatsFixture, shinyCounterFixture } from "./fixtures";

export const roomIds = {
  boxed: "c8d9e0f1-a2b3-4c4d-9e5f-6a7b8c9d0e1f",
  audit: "d9e0f1a2-b3c4-4d5e-8f6a-7b8c9d0e1f2a",
} as const;

export function monsterInstanceFixture() {
  return {
    id: ids.lead,
    speciesId: 4,
    nickname: null,
    level: 5,
    exp: 135,
    nextLevelExp: 179,
    nature: "hardy",
    abilityId: 66,
    gender: "male",
    isShiny: false,
    varnsphereItemId: 4,
    currentHp: 20,
    maxHp: 20,
    statusCondition: null,
    stats: monsterStatsFixture(),
    ivs: { hp: 31, atk: 0, def: 15, spa: 31, spd: 2, spe: 31 },
    evs: { hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 0 },
    moves: [{ moveId: 10, currentPp: 35, maxPp: 35 }],
    pendingLearnMoves: [],
    locationType: "party",
    partySlot: 1,
    boxIndex: null,
    boxSlot: null,
  };
}

export function bagItemFixture() {
  return { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150 };
}

export function hotbarSlotFixture() {
  return { slotKind: "general", slotIndex: 1, itemId: 17, quantity: 3, category: "medicine" };
}

export function rpgStateFixture() {
  return {
    characterId: ids.character,
    gold: 3000,
    shunnetStepsRemaining: 0,
    respawnMapId: "MAP_CORVIN_TOWN",
    shinyCounter: shinyCounterFixture(),
    badges: ["FLAG_BADGE01_GET"],
    defeatedTrainers: [],
    hasStarter: true,
    followerVarnokId: ids.lead,
    followerEnabled: true,
    party: [monsterInstanceFixture()],
    bag: [bagItemFixture()],
    hotbarSlots: [hotbarSlotFixture()],
    currentMartItems: [{ itemId: 4, identifier: "varn_sphere", unitPriceGold: 200 }],
  };
}

export function pcStateFixture() {
  return {
    unlockedBoxes: 8,
    boxCapacity: 30,
    boxNames: { "0": "箱子 1" },
    varnok: [{ ...monsterInstanceFixture(), id: roomIds.boxed, locationType: "pc_box", partySlot: null, boxIndex: 0, boxSlot: 0 }],
  };
}

export function mapTransferFixture() {
  return {
    seatReservation: { name: "world", sessionId: "s1", roomId: "r1", processId: "p1", extra: { nested: [1, 2] } },
    transferTicket: "transfer-0001",
    targetMapId: "MAP_ROUTE1",
    resolvedChannelId: 1,
    spawnX: 3,
    spawnY: 0,
    facing: "up",
    mapBundle: mapBundleFixture("MAP_ROUTE1"),
  };
}

export function sessionKickedFixture() {
  return {
    code: 4001,
    reason: "DUPLICATE_LOGIN_KICKED",
    message: "当前账号已在另一设备登录",
    supersededByEpoch: 2,
  };
}

export function pvpChallengeInviteFixture() {
  return {
    challengeId: "challenge-01",
    challengerCharacterId: ids.friend,
    challengerName: "莉娜",
    targetCharacterId: ids.character,
    targetName: "凯什_01",
    levelMode: "flat_50",
    expiresAtMs: 1735787045000,
  };
}

export function battleStartedFixture() {
  return {
    battleRoomId: "battle-room-1",
    battleTicket: "battle-ticket-1",
    seatReservation: { name: "battle", sessionId: "s2", roomId: "b1" },
    kind: "wild",
    role: "p1",
    opponentName: "野生的 #016",
  };
}

export function battleActiveSummaryFixture() {
  return {
    speciesId: 16,
    displayName: "小鸟",
    types: ["normal", "flying"],
    level: 3,
    gender: "female",
    isShiny: false,
    hpPercent: 100,
    fainted: false,
    statusCondition: null,
  };
}

export function battlePartyMemberFixture() {
  return {
    id: ids.lead,
    partySlotIndex: 1,
    speciesId: 4,
    nickname: null,
    level: 5,
    gender: "male",
    isShiny: false,
    currentHp: 20,
    maxHp: 20,
    hpPercent: 100,
    fainted: false,
    active: true,
    statusCondition: null,
    moves: [{ slotIndex: 1, moveId: 10, identifier: "scratch", currentPp: 35, maxPp: 35, disabled: false }],
  };
}

export function battleSettlementFixture() {
  return {
    outcome: "wild_captured",
    winnerRole: "p1",
    goldAwarded: 0,
    badgeAwarded: null,
    rewardItemAwarded: null,
    capturedVarnok: {
      varnokId: roomIds.boxed,
      speciesId: 16,
      level: 3,
      isShiny: false,
      locationType: "party",
      partySlot: 2,
      boxIndex: null,
      boxSlot: null,
    },
    levelUps: [
      {
        varnokId: ids.lead,
        speciesId: 4,
        fromLevel: 5,
        toLevel: 6,
        expGained: 48,
        autoLearnedMoveIds: [52],
        queuedPendingMoveIds: [],
      },
    ],
    evolutions: [],
    blackoutRespawnMapId: null,
  };
}

export function battleStateFixture() {
  return {
    battleRoomId: "battle-room-1",
    kind: "wild",
    phase: "active",
    role: "p1",
    turn: 1,
    startedAtEpochMs: 1735787045000,
    p1Name: "凯什_01",
    p2Name: "野生的 #016",
    p1TotalCount: 1,
    p2TotalCount: 1,
    p1RemainingCount: 1,
    p2RemainingCount: 1,
    p1Active: { ...battleActiveSummaryFixture(), speciesId: 4, displayName: "焰崽", types: ["fire"], gender: "male" },
    p2Active: battleActiveSummaryFixture(),
    requestState: "move",
    canEscape: true,
    canUseBag: true,
    ownParty: [battlePartyMemberFixture()],
    usableBagItems: [bagItemFixture()],
    battleHotbarSlots: [{ ...hotbarSlotFixture(), slotKind: "battle" }],
    spectatorCount: 0,
    turnDeadlineAtMs: 1735787075000,
    eventsLog: ["野生的小鸟出现了！"],
    settlement: null,
  };
}

export function damageEventFixture() {
  return {
    seq: 0,
    turn: 1,
    side: "p2",
    targetSpeciesId: 16,
    targetName: "小鸟",
    deltaPercent: -12.5,
    remainingHpPercent: 87.5,
  };
}

export function chatMessageFixture() {
  return {
    id: "msg-1",
    channel: "normal",
    senderCharacterId: ids.friend,
    senderName: "莉娜",
    senderRole: "player",
    mapId: "MAP_CORVIN_TOWN",
    channelId: 1,
    content: "你好！",
    sentAtEpochMs: 1735787045000,
  };
}

export function gmCommandResultFixture() {
  return { ok: true, verb: "//heal", code: "GM_OK", message: "已治疗全部队伍", auditId: roomIds.audit };
}
