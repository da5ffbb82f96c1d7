/** The RPG state carried by the world room (party, monsters, bag, hotbar, mart, PC boxes) and its requests. */
import { z } from "zod";
import { Gender, MapId } from "./enums";
import { HotbarSlotKind, ItemPocket } from "./items";
import { enumeration, int, oneOf, onFirstUse, record, text, uuid, type EnumValue, type RecordOf } from "./receipt";
import { levelRule, shinyCounterSchema, speciesIdRule } from "./account";
import { emptyBodySchema } from "./world";

export const PcSortCriterion = enumeration(["level", "species_id", "iv_total", "name"]);
export type PcSortCriterion = EnumValue<typeof PcSortCriterion>;

export const PcSortScope = enumeration(["single_box", "all_boxes"]);
export type PcSortScope = EnumValue<typeof PcSortScope>;

export const MonsterLocation = enumeration(["party", "pc_box"]);
export type MonsterLocation = EnumValue<typeof MonsterLocation>;

export const MoveLearnDecision = enumeration(["replace", "skip"]);
export type MoveLearnDecision = EnumValue<typeof MoveLearnDecision>;

export const itemIdRule = int({ min: 1 });
export const moveIdRule = int({ min: 1 });
export const partySlotRule = int({ min: 1, max: 6 });
const boxIndexRule = int({ min: 0, max: 31 });
const boxSlotRule = int({ min: 0, max: 29 });
export const hotbarSlotIndexRule = int({ min: 1, max: 9 });
const moveSlotIndexRule = int({ min: 0, max: 3 });

/** Stats, individual values, effort values and base stats alike. */
export const monsterStatsSchema = onFirstUse(() => record({
  hp: int({ min: 0 }),
  atk: int({ min: 0 }),
  def: int({ min: 0 }),
  spa: int({ min: 0 }),
  spd: int({ min: 0 }),
  spe: int({ min: 0 }),
}));
export type MonsterStats = RecordOf<typeof monsterStatsSchema>;

export const monsterMoveSchema = onFirstUse(() => record({
  moveId: moveIdRule,
  currentPp: int({ min: 0 }),
  maxPp: int({ min: 1 }),
}));
export type MonsterMove = RecordOf<typeof monsterMoveSchema>;

export const monsterInstanceSchema = onFirstUse(() => record({
  id: uuid(),
  speciesId: speciesIdRule,
  nickname: text().nullable(),
  level: levelRule,
  exp: int({ min: 0 }),
  nextLevelExp: int({ min: 0 }),
  nature: text({ min: 1 }),
  abilityId: int({ min: 1 }),
  gender: Gender.schema,
  isShiny: z.boolean(),
  varnsphereItemId: itemIdRule,
  currentHp: int({ min: 0 }),
  maxHp: int({ min: 1 }),
  /** "slp", "psn", "tox", "brn", "frz" or "par"; readers show any other text upper-cased */
  statusCondition: text().nullable(),
  stats: monsterStatsSchema,
  ivs: monsterStatsSchema,
  evs: monsterStatsSchema,
  moves: z.array(monsterMoveSchema),
  pendingLearnMoves: z.array(moveIdRule),
  locationType: MonsterLocation.schema,
  partySlot: partySlotRule.nullable(),
  boxIndex: int({ min: 0 }).nullable(),
  boxSlot: boxSlotRule.nullable(),
  metMapId: text().optional(),
  originalTrainerName: text().optional(),
  heldItemId: itemIdRule.nullable().optional(),
  friendship: int({ min: 0, max: 255 }).optional(),
  metLevel: levelRule.optional(),
  particleEffect: text().nullable().optional(),
  createdAtIso: text().optional(),
}));
export type MonsterInstance = RecordOf<typeof monsterInstanceSchema>;

export const hotbarSlotSchema = onFirstUse(() => record({
  slotKind: HotbarSlotKind.schema,
  slotIndex: hotbarSlotIndexRule,
  itemId: itemIdRule,
  quantity: int({ min: 0 }),
  category: ItemPocket.schema,
  itemInstanceId: text().nullable().optional(),
}));
export type HotbarSlot = RecordOf<typeof hotbarSlotSchema>;

export const bagItemSchema = onFirstUse(() => record({
  itemId: itemIdRule,
  quantity: int({ min: 1 }),
  category: ItemPocket.schema,
  /** 0: the item cannot be sold */
  sellUnitPrice: int({ min: 0 }),
  destroyable: z.boolean().default(true),
  tradeable: z.boolean().default(true),
}));
export type BagItem = RecordOf<typeof bagItemSchema>;

export const martItemSchema = onFirstUse(() => record({
  itemId: itemIdRule,
  identifier: text({ min: 1 }),
  unitPriceGold: int({ min: 1 }),
}));
export type MartItem = RecordOf<typeof martItemSchema>;

/** Body of "rpg_state". */
export const rpgStateSchema = onFirstUse(() => record({
  characterId: uuid(),
  gold: int({ min: 0 }),
  /** steps left during which a used item keeps wild encounters away */
  shunnetStepsRemaining: int({ min: 0 }),
  respawnMapId: MapId.schema,
  shinyCounter: shinyCounterSchema,
  badges: z.array(text()),
  defeatedTrainers: z.array(text()),
  hasStarter: z.boolean(),
  followerVarnokId: uuid().nullable().default(null),
  followerEnabled: z.boolean().default(true),
  party: z.array(monsterInstanceSchema),
  bag: z.array(bagItemSchema),
  hotbarSlots: z.array(hotbarSlotSchema).default(() => []),
  currentMartItems: z.array(martItemSchema),
}));
export type RpgState = RecordOf<typeof rpgStateSchema>;

/** Body of "pc_state". */
export const pcStateSchema = onFirstUse(() => record({
  unlockedBoxes: int({ min: 1, max: 32 }),
  boxCapacity: int({ min: 1 }).default(30),
  /** box index (as text) to name */
  boxNames: z.record(z.string(), text()).default(() => ({})),
  varnok: z.array(monsterInstanceSchema),
}));
export type PcState = RecordOf<typeof pcStateSchema>;

// ---------------------------------------------------------------- world-room requests

const itemQuantity = { itemId: itemIdRule, quantity: int({ min: 1, max: 99 }) };

/** The client sends an empty object. */
export const nurseMirethHealRequestSchema = onFirstUse(() => record({ npcLocalIndex: int({ min: 0 }).optional() }));
export type NurseMirethHealRequest = z.input<typeof nurseMirethHealRequestSchema>;

export const martBuyRequestSchema = onFirstUse(() => record(itemQuantity));
export type MartBuyRequest = z.input<typeof martBuyRequestSchema>;

export const martSellRequestSchema = onFirstUse(() => record(itemQuantity));
export type MartSellRequest = z.input<typeof martSellRequestSchema>;

export const pcOpenRequestSchema = emptyBodySchema;

export const pcTransferRequestSchema = onFirstUse(() => oneOf("operation", [
  record({
    operation: z.literal("deposit_to_box"),
    varnokId: uuid(),
    boxIndex: boxIndexRule.optional(),
    boxSlot: boxSlotRule.optional(),
  }),
  record({ operation: z.literal("withdraw_to_party"), varnokId: uuid() }),
  record({ operation: z.literal("swap"), firstVarnokId: uuid(), secondVarnokId: uuid() }),
]));
export type PcTransferRequest = z.input<typeof pcTransferRequestSchema>;

/** The two party members swap places. */
export const partyReorderRequestSchema = onFirstUse(() => record({ firstVarnokId: uuid(), secondVarnokId: uuid() }));
export type PartyReorderRequest = z.input<typeof partyReorderRequestSchema>;

export const partyReleaseRequestSchema = onFirstUse(() => record({ varnokId: uuid() }));
export type PartyReleaseRequest = z.input<typeof partyReleaseRequestSchema>;

export const partySetFollowerRequestSchema = onFirstUse(() => oneOf("action", [
  record({ action: z.literal("set"), varnokId: uuid() }),
  record({ action: z.literal("hide") }),
]));
export type PartySetFollowerRequest = z.input<typeof partySetFollowerRequestSchema>;

/** The optional keys are left out, never sent as null. */
export const bagUseItemRequestSchema = onFirstUse(() => record({
  itemId: itemIdRule,
  targetVarnokId: uuid().optional(),
  replaceMoveSlotIndex: moveSlotIndexRule.optional(),
}));
export type BagUseItemRequest = z.input<typeof bagUseItemRequestSchema>;

export const bagDestroyRequestSchema = onFirstUse(() => record({ itemId: itemIdRule, quantity: int({ min: 1, max: 9999 }) }));
export type BagDestroyRequest = z.input<typeof bagDestroyRequestSchema>;

const hotbarPlace = { slotKind: HotbarSlotKind.schema, slotIndex: hotbarSlotIndexRule };

export const hotbarRegisterRequestSchema = onFirstUse(() => record({ ...hotbarPlace, itemId: itemIdRule }));
export type HotbarRegisterRequest = z.input<typeof hotbarRegisterRequestSchema>;

export const hotbarUnregisterRequestSchema = onFirstUse(() => record(hotbarPlace));
export type HotbarUnregisterRequest = z.input<typeof hotbarUnregisterRequestSchema>;

/** The client never sends replaceMoveSlotIndex. */
export const hotbarTriggerRequestSchema = onFirstUse(() => record({
  ...hotbarPlace,
  targetVarnokId: uuid().optional(),
  replaceMoveSlotIndex: moveSlotIndexRule.optional(),
}));
export type HotbarTriggerRequest = z.input<typeof hotbarTriggerRequestSchema>;

/** replaceSlotIndex is present with "replace". */
export const resolveMoveLearnRequestSchema = onFirstUse(() => record({
  varnokId: uuid(),
  moveId: moveIdRule,
  decision: MoveLearnDecision.schema,
  replaceSlotIndex: moveSlotIndexRule.optional(),
}));
export type ResolveMoveLearnRequest = z.input<typeof resolveMoveLearnRequestSchema>;

export const varnokGiveItemRequestSchema = onFirstUse(() => record({ varnokId: uuid(), itemId: itemIdRule }));
export type VarnokGiveItemRequest = z.input<typeof varnokGiveItemRequestSchema>;

export const varnokTakeItemRequestSchema = onFirstUse(() => record({ varnokId: uuid() }));
export type VarnokTakeItemRequest = z.input<typeof varnokTakeItemRequestSchema>;

/** The most monsters one batch move may carry. */
export const pcBatchMoveLimit = 30;

export const pcBatchMoveRequestSchema = onFirstUse(() => record({
  varnokIds: z.array(uuid()).min(1).max(pcBatchMoveLimit),
  targetBoxIndex: boxIndexRule,
}));
export type PcBatchMoveRequest = z.input<typeof pcBatchMoveRequestSchema>;

/** boxIndex goes with "single_box". */
export const pcSortBoxesRequestSchema = onFirstUse(() => record({
  scope: PcSortScope.schema,
  criterion: PcSortCriterion.schema,
  boxIndex: boxIndexRule.optional(),
}));
export type PcSortBoxesRequest = z.input<typeof pcSortBoxesRequestSchema>;

export const pcRenameBoxRequestSchema = onFirstUse(() => record({
  boxIndex: boxIndexRule,
  name: text({ trim: true, min: 1, max: 20, messages: { min: "箱子名称不能为空", max: "箱子名称最多 20 字" } }),
}));
export type PcRenameBoxRequest = z.input<typeof pcRenameBoxRequestSchema>;
