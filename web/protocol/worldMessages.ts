/** The world room's message types in both directions, with the receipt of every incoming one. */
import type { z } from "zod";
import { Direction, NpcRoleKind } from "./enums";
import { enumeration, readFields, receiveLenient, type EnumValue } from "./receipt";
import {
  channelIdBounds,
  claimStarterRequestSchema,
  devSetLeadRequestSchema,
  interactNpcRequestSchema,
  logoutRequestSchema,
  mapTransferMessageSchema,
  moveRequestSchema,
  requestRpgStateRequestSchema,
  sessionKickedMessageSchema,
  switchChannelRequestSchema,
} from "./world";
import {
  bagDestroyRequestSchema,
  bagUseItemRequestSchema,
  hotbarRegisterRequestSchema,
  hotbarTriggerRequestSchema,
  hotbarUnregisterRequestSchema,
  martBuyRequestSchema,
  martSellRequestSchema,
  MoveLearnDecision,
  nurseMirethHealRequestSchema,
  partyReleaseRequestSchema,
  partyReorderRequestSchema,
  partySetFollowerRequestSchema,
  pcBatchMoveRequestSchema,
  pcOpenRequestSchema,
  pcRenameBoxRequestSchema,
  pcSortBoxesRequestSchema,
  pcStateSchema,
  pcTransferRequestSchema,
  resolveMoveLearnRequestSchema,
  rpgStateSchema,
  varnokGiveItemRequestSchema,
  varnokTakeItemRequestSchema,
} from "./rpg";
import {
  battleStartedMessageSchema,
  pvpChallengeInviteSchema,
  pvpChallengeRespondRequestSchema,
  pvpChallengeSendRequestSchema,
  spectateBattleRequestSchema,
} from "./battle";
import { chatHistoryMessageSchema, chatMessageSchema, chatSendRequestSchema, chatSetDndRequestSchema } from "./chat";
import { gmCommandResultSchema } from "./gm";

/** How an incoming room message is read; strict receipt never occurs in rooms. */
export type RoomReceipt = "lenient" | "fields" | "none";

// ---------------------------------------------------------------- client to server

/** Every body the client may send, by message type; bodies go out as built. */
export const worldClientMessageBodies = {
  move: moveRequestSchema,
  switch_channel: switchChannelRequestSchema,
  claim_starter: claimStarterRequestSchema,
  dev_set_lead: devSetLeadRequestSchema,
  request_rpg_state: requestRpgStateRequestSchema,
  interact_npc: interactNpcRequestSchema,
  nurse_mireth_heal: nurseMirethHealRequestSchema,
  mart_buy: martBuyRequestSchema,
  mart_sell: martSellRequestSchema,
  pc_open: pcOpenRequestSchema,
  pc_transfer: pcTransferRequestSchema,
  party_reorder: partyReorderRequestSchema,
  party_release: partyReleaseRequestSchema,
  party_set_follower: partySetFollowerRequestSchema,
  bag_use_item: bagUseItemRequestSchema,
  bag_destroy: bagDestroyRequestSchema,
  hotbar_register: hotbarRegisterRequestSchema,
  hotbar_unregister: hotbarUnregisterRequestSchema,
  hotbar_trigger: hotbarTriggerRequestSchema,
  resolve_move_learn: resolveMoveLearnRequestSchema,
  pvp_challenge_send: pvpChallengeSendRequestSchema,
  pvp_challenge_respond: pvpChallengeRespondRequestSchema,
  spectate_battle: spectateBattleRequestSchema,
  chat_send: chatSendRequestSchema,
  chat_set_dnd: chatSetDndRequestSchema,
  varnok_give_item: varnokGiveItemRequestSchema,
  varnok_take_item: varnokTakeItemRequestSchema,
  pc_batch_move: pcBatchMoveRequestSchema,
  pc_sort_boxes: pcSortBoxesRequestSchema,
  pc_rename_box: pcRenameBoxRequestSchema,
  logout: logoutRequestSchema,
} as const;

type ClientType = keyof typeof worldClientMessageBodies;

/** The 31 client message types, in the order above. */
export const WorldClientMessageType = enumeration(
  Object.keys(worldClientMessageBodies) as [ClientType, ...ClientType[]],
);
export type WorldClientMessageType = EnumValue<typeof WorldClientMessageType>;

/** The body of a client message as the sender builds it. */
export type WorldClientMessageBody<T extends WorldClientMessageType> = z.input<(typeof worldClientMessageBodies)[T]>;

// ---------------------------------------------------------------- server to client

function lenient<S extends z.ZodType>(schema: S) {
  return { receipt: "lenient", schema } as const;
}

function fields<R>(read: (raw: unknown) => R) {
  return { receipt: "fields", read } as const;
}

const bodiless = { receipt: "none" } as const;

/** A tile outside this reads as absent, so the last good one stays. */
const tileBounds = { min: 0 } as const;

function notice(fallback: string) {
  return fields((raw) => ({ message: readFields(raw).text("message", fallback) }));
}

/**
 * Every message of the world room to the client, in order, with its receipt: lenient ones carry
 * the schema (an invalid body is dropped without a trace), field-by-field ones a reader that
 * never fails, and bodiless ones nothing.
 */
export const worldServerMessages = {
  world_ready: fields((raw) => {
    const body = readFields(raw);
    return {
      mapId: body.text("mapId"),
      channelId: body.int("channelId", channelIdBounds),
      sessionEpoch: body.int("sessionEpoch", { min: 1 }),
      devToolsEnabled: body.boolean("devToolsEnabled"),
      /** this login took over an older one */
      kickedPreviousSession: body.truthy("kickedPreviousSession"),
    };
  }),
  move_ack: fields((raw) => {
    const body = readFields(raw);
    return { x: body.int("x", tileBounds), y: body.int("y", tileBounds), jumpedLedge: body.truthy("jumpedLedge") };
  }),
  move_rejected: fields((raw) => {
    const body = readFields(raw);
    return {
      seq: body.number("seq"),
      reason: body.text("reason"),
      messageKey: body.text("messageKey"),
      authoritativeX: body.int("authoritativeX", tileBounds),
      authoritativeY: body.int("authoritativeY", tileBounds),
      authoritativeFacing: body.member("authoritativeFacing", Direction, "down"),
    };
  }),
  map_transfer: lenient(mapTransferMessageSchema),
  channel_switch_error: notice("切换分线失败"),
  /** the player is already on the requested channel */
  channel_switch_noop: bodiless,
  starter_claimed: fields((raw) => ({ speciesId: readFields(raw).number("speciesId") })),
  starter_claim_error: notice("无法重复领取御三家"),
  dev_set_lead_ok: fields((raw) => {
    const body = readFields(raw);
    return {
      speciesId: body.number("speciesId"),
      isShiny: body.truthy("isShiny"),
      followerVisible: body.truthy("followerVisible"),
    };
  }),
  dev_set_lead_error: notice("队首切换被拒绝"),
  rpg_state: lenient(rpgStateSchema),
  pc_state: lenient(pcStateSchema),
  rpg_error: notice("操作未执行"),
  npc_dialogue: fields((raw) => {
    const body = readFields(raw);
    return {
      speaker: body.text("speaker"),
      text: body.text("text", ""),
      roleKind: body.member("roleKind", NpcRoleKind),
    };
  }),
  chat_history: lenient(chatHistoryMessageSchema),
  chat_message: lenient(chatMessageSchema),
  chat_error: notice("消息发送失败"),
  gm_command_result: lenient(gmCommandResultSchema),
  /** how many party members were restored */
  nurse_mireth_healed: fields((raw) => ({ healedCount: readFields(raw).number("healedCount", 0) })),
  /** the mart screen may open */
  mart_opened: bodiless,
  mart_tx_ok: fields((raw) => {
    const body = readFields(raw);
    return {
      /** "sell" is a sale; any other mode, or none, a purchase */
      isSale: body.value("mode") === "sell",
      quantity: body.number("quantity", 1),
      remainingGold: body.number("remainingGold", 0),
    };
  }),
  bag_item_used: fields((raw) => ({ shunnetStepsRemaining: readFields(raw).number("shunnetStepsRemaining") })),
  bag_item_destroyed: fields((raw) => {
    const body = readFields(raw);
    return {
      destroyedQuantity: body.number("destroyedQuantity", 1),
      remainingQuantity: body.number("remainingQuantity", 0),
    };
  }),
  hotbar_updated: fields((raw) => {
    const body = readFields(raw);
    return { notice: body.text("notice"), unboundBattleNotice: body.text("unboundBattleNotice") };
  }),
  party_varnok_released: notice("varnok已放生"),
  follower_updated: fields((raw) => ({ followerEnabled: readFields(raw).truthy("followerEnabled") })),
  chat_dnd_state: fields((raw) => ({ enabled: readFields(raw).truthy("enabled") })),
  move_learn_resolved: fields((raw) => ({ decision: readFields(raw).member("decision", MoveLearnDecision) })),
  pvp_challenge_sent: fields((raw) => ({ targetName: readFields(raw).text("targetName", "玩家") })),
  pvp_challenge_invite: lenient(pvpChallengeInviteSchema),
  pvp_challenge_declined: fields((raw) => ({ targetName: readFields(raw).text("targetName", "对方") })),
  battle_started: lenient(battleStartedMessageSchema),
  session_kicked: lenient(sessionKickedMessageSchema),
  /** the server restored the session after a short drop */
  session_reconnected: bodiless,
} as const;

type ServerType = keyof typeof worldServerMessages;

/** The 34 server message types, in the order above. */
export const WorldServerMessageType = enumeration(
  Object.keys(worldServerMessages) as [ServerType, ...ServerType[]],
);
export type WorldServerMessageType = EnumValue<typeof WorldServerMessageType>;

export function worldMessageReceipt(type: WorldServerMessageType): RoomReceipt {
  return worldServerMessages[type].receipt;
}

/** The body of a server message after its receipt: the record, the fields read, or nothing. */
export type WorldServerMessageBody<T extends WorldServerMessageType> = ReceivedBody<(typeof worldServerMessages)[T]>;

type ReceivedBody<Entry> = Entry extends { readonly receipt: "lenient"; readonly schema: infer S extends z.ZodType }
  ? z.output<S>
  : Entry extends { readonly receipt: "fields"; readonly read: (raw: unknown) => infer R }
    ? R
    : undefined;

export type ReceivedWorldServerMessage = {
  [T in WorldServerMessageType]: { readonly type: T; readonly body: WorldServerMessageBody<T> };
}[WorldServerMessageType];

type ServerEntry = (typeof worldServerMessages)[WorldServerMessageType];

/** Message types arrive from the server: looked up in a Map, never as property names. */
const serverEntries: ReadonlyMap<unknown, ServerEntry> = new Map(Object.entries(worldServerMessages));

/** A server message after its receipt; undefined for an unknown type or an invalid lenient body. */
export function receiveWorldServerMessage(type: unknown, raw: unknown): ReceivedWorldServerMessage | undefined {
  const entry = serverEntries.get(type);
  if (!entry) return undefined;
  if (entry.receipt === "none") return { type, body: undefined } as ReceivedWorldServerMessage;
  const body = entry.receipt === "lenient" ? receiveLenient(entry.schema, raw) : entry.read(raw);
  return body === undefined ? undefined : ({ type, body } as ReceivedWorldServerMessage);
}
