/** Battle rooms: the announcement, the snapshots, the actions, and player-versus-player challenges. */
import { z } from "zod";
import { Gender, MapId } from "./enums";
import { enumeration, int, num, oneOf, onFirstUse, readFields, record, text, uuid, type EnumValue, type RecordOf } from "./receipt";
import { levelRule, speciesIdRule } from "./account";
import { bagItemSchema, hotbarSlotIndexRule, hotbarSlotSchema, itemIdRule, MonsterLocation, moveIdRule, partySlotRule } from "./rpg";
import { seatReservationSchema } from "./world";
import type { RoomReceipt } from "./worldMessages";

export const PvpLevelMode = enumeration(["flat_50", "unscaled"]);
export type PvpLevelMode = EnumValue<typeof PvpLevelMode>;

export const BattleKind = enumeration(["wild", "trainer", "pvp_duel"]);
export type BattleKind = EnumValue<typeof BattleKind>;

/** The client's seat in the battle. */
export const BattleRole = enumeration(["p1", "p2", "spectator"]);
export type BattleRole = EnumValue<typeof BattleRole>;

export const BattleSide = enumeration(["p1", "p2"]);
export type BattleSide = EnumValue<typeof BattleSide>;

export const BattlePhase = enumeration(["active", "finished"]);
export type BattlePhase = EnumValue<typeof BattlePhase>;

export const BattleRequestState = enumeration(["move", "switch", "wait", "finished"]);
export type BattleRequestState = EnumValue<typeof BattleRequestState>;

export const BattleOutcome = enumeration([
  "p1_win",
  "p2_win",
  "wild_captured",
  "escaped",
  "blackout_respawn",
  "tie",
  "aborted",
]);
export type BattleOutcome = EnumValue<typeof BattleOutcome>;

const percentRule = num({ min: 0, max: 100 });
const moveIds = z.array(moveIdRule);

/** Body of "pvp_challenge_invite". */
export const pvpChallengeInviteSchema = onFirstUse(() => record({
  challengeId: text({ min: 8 }),
  challengerCharacterId: uuid(),
  challengerName: text({ min: 1 }),
  targetCharacterId: uuid(),
  targetName: text({ min: 1 }),
  levelMode: PvpLevelMode.schema,
  /** when the invitation lapses, in milliseconds since 1970 UTC */
  expiresAtMs: int({ min: 1 }),
}));
export type PvpChallengeInvite = RecordOf<typeof pvpChallengeInviteSchema>;

/** Body of "battle_started". */
export const battleStartedMessageSchema = onFirstUse(() => record({
  battleRoomId: text({ min: 1 }),
  battleTicket: text({ min: 8 }),
  seatReservation: seatReservationSchema,
  kind: BattleKind.schema,
  role: BattleRole.schema,
  /** player-versus-player only */
  levelMode: PvpLevelMode.schema.optional(),
  opponentName: text({ min: 1 }),
}));
export type BattleStartedMessage = RecordOf<typeof battleStartedMessageSchema>;

/** The monster each side has in play. */
export const battleActiveSummarySchema = onFirstUse(() => record({
  speciesId: speciesIdRule,
  displayName: text({ min: 1 }),
  types: z.array(text()).default(() => []),
  level: levelRule,
  gender: Gender.schema,
  isShiny: z.boolean(),
  hpPercent: percentRule,
  fainted: z.boolean(),
  statusCondition: text().nullable(),
}));
export type BattleActiveSummary = RecordOf<typeof battleActiveSummarySchema>;

export const battleMoveSlotSchema = onFirstUse(() => record({
  slotIndex: int({ min: 1, max: 4 }),
  moveId: moveIdRule,
  identifier: text({ min: 1 }),
  currentPp: int({ min: 0 }),
  maxPp: int({ min: 1 }),
  /** cannot be chosen this turn */
  disabled: z.boolean(),
}));
export type BattleMoveSlot = RecordOf<typeof battleMoveSlotSchema>;

/** One monster of the own party, for switching and item targets. */
export const battlePartyMemberSchema = onFirstUse(() => record({
  id: text(),
  partySlotIndex: partySlotRule,
  speciesId: speciesIdRule,
  nickname: text().nullable(),
  level: levelRule,
  gender: Gender.schema,
  isShiny: z.boolean(),
  currentHp: int({ min: 0 }),
  maxHp: int({ min: 1 }),
  hpPercent: percentRule,
  fainted: z.boolean(),
  active: z.boolean(),
  statusCondition: text().nullable(),
  moves: z.array(battleMoveSlotSchema),
}));
export type BattlePartyMember = RecordOf<typeof battlePartyMemberSchema>;

export const battleLevelUpSchema = onFirstUse(() => record({
  varnokId: uuid(),
  speciesId: speciesIdRule,
  fromLevel: levelRule,
  toLevel: levelRule,
  expGained: int({ min: 0 }),
  autoLearnedMoveIds: moveIds,
  /** waiting for a "resolve_move_learn" decision */
  queuedPendingMoveIds: moveIds,
}));
export type BattleLevelUp = RecordOf<typeof battleLevelUpSchema>;

export const battleEvolutionSchema = onFirstUse(() => record({
  varnokId: uuid(),
  fromSpeciesId: speciesIdRule,
  toSpeciesId: speciesIdRule,
  level: levelRule,
}));
export type BattleEvolution = RecordOf<typeof battleEvolutionSchema>;

/** Where a caught monster went. */
export const capturedVarnokSchema = onFirstUse(() => record({
  varnokId: uuid(),
  speciesId: speciesIdRule,
  level: levelRule,
  isShiny: z.boolean(),
  locationType: MonsterLocation.schema,
  partySlot: int().nullable(),
  boxIndex: int().nullable(),
  boxSlot: int().nullable(),
}));
export type CapturedVarnok = RecordOf<typeof capturedVarnokSchema>;

export const battleSettlementSchema = onFirstUse(() => record({
  outcome: BattleOutcome.schema,
  winnerRole: BattleSide.schema.nullable(),
  goldAwarded: int({ min: 0 }),
  badgeAwarded: text().nullable(),
  rewardItemAwarded: itemIdRule.nullable(),
  capturedVarnok: capturedVarnokSchema.nullable(),
  levelUps: z.array(battleLevelUpSchema),
  evolutions: z.array(battleEvolutionSchema),
  /** where the player wakes up after losing every monster */
  blackoutRespawnMapId: MapId.schema.nullable(),
}));
export type BattleSettlement = RecordOf<typeof battleSettlementSchema>;

/** One hit of the last turn. */
export const battleDamageEventSchema = onFirstUse(() => record({
  seq: int({ min: 0 }),
  turn: int({ min: 0 }),
  /** the side that was hit */
  side: BattleSide.schema,
  targetSpeciesId: speciesIdRule,
  targetName: text({ min: 1 }),
  /** negative for damage */
  deltaPercent: num(),
  remainingHpPercent: percentRule,
}));
export type BattleDamageEvent = RecordOf<typeof battleDamageEventSchema>;

/** Body of "battle_state": a full snapshot, never a delta. */
export const battleStateSchema = onFirstUse(() => record({
  battleRoomId: text({ min: 1 }),
  kind: BattleKind.schema,
  phase: BattlePhase.schema,
  role: BattleRole.schema,
  levelMode: PvpLevelMode.schema.optional(),
  turn: int({ min: 0 }),
  startedAtEpochMs: int({ min: 1 }).optional(),
  p1Name: text(),
  p2Name: text(),
  p1TotalCount: int({ min: 1 }),
  p2TotalCount: int({ min: 1 }),
  p1RemainingCount: int({ min: 0 }),
  p2RemainingCount: int({ min: 0 }),
  p1Active: battleActiveSummarySchema.nullable(),
  p2Active: battleActiveSummarySchema.nullable(),
  requestState: BattleRequestState.schema,
  canEscape: z.boolean(),
  canUseBag: z.boolean(),
  canForfeit: z.boolean().default(false),
  /** in trainer and player-versus-player battles, forfeiting is offered only from this turn on */
  minForfeitTurn: int({ min: 1 }).default(2),
  /** absent for spectators */
  ownParty: z.array(battlePartyMemberSchema).optional(),
  usableBagItems: z.array(bagItemSchema).optional(),
  battleHotbarSlots: z.array(hotbarSlotSchema).optional(),
  lastTurnDamageEvents: z.array(battleDamageEventSchema).default(() => []),
  spectatorCount: int({ min: 0 }),
  /** when the current choice time runs out, in milliseconds since 1970 UTC */
  turnDeadlineAtMs: int({ min: 1 }).nullable(),
  eventsLog: z.array(text()),
  settlement: battleSettlementSchema.nullable(),
}));
export type BattleState = RecordOf<typeof battleStateSchema>;

/** Body of "battle_action", sent as built. */
export const battleActionSchema = onFirstUse(() => oneOf("actionType", [
  record({ actionType: z.literal("move"), moveSlotIndex: int({ min: 1, max: 4 }) }),
  record({ actionType: z.literal("switch"), partySlotIndex: partySlotRule }),
  record({ actionType: z.literal("bag_item"), itemId: itemIdRule, targetPartySlotIndex: partySlotRule.optional() }),
  record({
    actionType: z.literal("hotbar_slot"),
    slotIndex: hotbarSlotIndexRule,
    targetPartySlotIndex: partySlotRule.optional(),
  }),
  record({ actionType: z.literal("run") }),
  record({ actionType: z.literal("forfeit") }),
]));
export type BattleAction = z.input<typeof battleActionSchema>;

// ---------------------------------------------------------------- world-room requests

export const pvpChallengeSendRequestSchema = onFirstUse(() => record({
  targetCharacterId: uuid(),
  levelMode: PvpLevelMode.schema.default("flat_50"),
}));
export type PvpChallengeSendRequest = z.input<typeof pvpChallengeSendRequestSchema>;

export const pvpChallengeRespondRequestSchema = onFirstUse(() => record({
  challengeId: text({ min: 8 }),
  accept: z.boolean(),
}));
export type PvpChallengeRespondRequest = z.input<typeof pvpChallengeRespondRequestSchema>;

/** The client sends the target character's id. */
export const spectateBattleRequestSchema = onFirstUse(() => record({
  targetCharacterId: uuid().optional(),
  battleRoomId: text({ min: 1 }).optional(),
}));
export type SpectateBattleRequest = z.input<typeof spectateBattleRequestSchema>;

// ---------------------------------------------------------------- battle-room messages

export const BattleClientMessageType = enumeration(["battle_action"]);
export type BattleClientMessageType = EnumValue<typeof BattleClientMessageType>;

export const BattleServerMessageType = enumeration(["battle_state", "battle_error"]);
export type BattleServerMessageType = EnumValue<typeof BattleServerMessageType>;

export const battleServerMessageReceipt = {
  battle_state: "lenient",
  battle_error: "fields",
} as const satisfies Record<BattleServerMessageType, RoomReceipt>;

/** "battle_error", read field by field. */
export function readBattleError(raw: unknown): { readonly message: string } {
  return { message: readFields(raw).text("message", "战斗指令无效") };
}
