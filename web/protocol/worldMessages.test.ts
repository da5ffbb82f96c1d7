import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { receiveLenient } from "./receipt";
import {
  worldClientMessageBodies,
  type WorldClientMessageBody,
  WorldClientMessageType,
  worldMessageReceipt,
  worldServerMessages,
  WorldServerMessageType,
} from "./worldMessages";
import { rpgStateFixture, sessionKickedFixture } from "../../tests/server/roomFixtures";

const varnokId = "3f2b8c1e-9a4d-4e5f-8b6a-1c2d3e4f5a6b";
const otherVarnokId = "0c9d8e7f-6a5b-4c3d-9e2f-1a0b9c8d7e6f";
const characterId = "7d1e2f3a-4b5c-4d6e-af80-91a2b3c4d5e6";

type ClientBodyCase<T extends WorldClientMessageType> = [sent: WorldClientMessageBody<T>, read: object, refused: unknown];

/** For every client message: a body as the client builds it, the body as the server reads it, and one it refuses. */
const clientBodies: { [T in WorldClientMessageType]: ClientBodyCase<T> } = {
  move: [{ seq: 1, direction: "up" }, { seq: 1, direction: "up", isRunning: false }, { seq: -1, direction: "up" }],
  switch_channel: [{ targetChannelId: 99 }, { targetChannelId: 99 }, { targetChannelId: 100 }],
  claim_starter: [{ starterSpeciesId: 4 }, { starterSpeciesId: 4 }, { starterSpeciesId: 25 }],
  dev_set_lead: [{ speciesId: 649 }, { speciesId: 649, isShiny: false }, { speciesId: 650 }],
  request_rpg_state: [{}, {}, null],
  interact_npc: [{ npcLocalIndex: 0 }, { npcLocalIndex: 0 }, { npcLocalIndex: -1 }],
  nurse_mireth_heal: [{}, {}, { npcLocalIndex: 1.5 }],
  mart_buy: [{ itemId: 4, quantity: 99 }, { itemId: 4, quantity: 99 }, { itemId: 4, quantity: 100 }],
  mart_sell: [{ itemId: 4, quantity: 1 }, { itemId: 4, quantity: 1 }, { itemId: 0, quantity: 1 }],
  pc_open: [{}, {}, "open"],
  pc_transfer: [
    { operation: "deposit_to_box", varnokId, boxIndex: 31, boxSlot: 29 },
    { operation: "deposit_to_box", varnokId, boxIndex: 31, boxSlot: 29 },
    { operation: "deposit_to_box", varnokId, boxSlot: 30 },
  ],
  party_reorder: [
    { firstVarnokId: varnokId, secondVarnokId: otherVarnokId },
    { firstVarnokId: varnokId, secondVarnokId: otherVarnokId },
    { firstVarnokId: "varnok-1", secondVarnokId: otherVarnokId },
  ],
  party_release: [{ varnokId }, { varnokId }, {}],
  party_set_follower: [{ action: "hide" }, { action: "hide" }, { action: "set" }],
  bag_use_item: [
    { itemId: 17, targetVarnokId: varnokId },
    { itemId: 17, targetVarnokId: varnokId },
    { itemId: 17, replaceMoveSlotIndex: 4 },
  ],
  bag_destroy: [{ itemId: 1, quantity: 9999 }, { itemId: 1, quantity: 9999 }, { itemId: 1, quantity: 10000 }],
  hotbar_register: [
    { slotKind: "general", slotIndex: 9, itemId: 17 },
    { slotKind: "general", slotIndex: 9, itemId: 17 },
    { slotKind: "general", slotIndex: 10, itemId: 17 },
  ],
  hotbar_unregister: [
    { slotKind: "battle", slotIndex: 1 },
    { slotKind: "battle", slotIndex: 1 },
    { slotKind: "key", slotIndex: 1 },
  ],
  hotbar_trigger: [
    { slotKind: "general", slotIndex: 3, targetVarnokId: varnokId },
    { slotKind: "general", slotIndex: 3, targetVarnokId: varnokId },
    { slotKind: "general", slotIndex: 0 },
  ],
  resolve_move_learn: [
    { varnokId, moveId: 33, decision: "replace", replaceSlotIndex: 3 },
    { varnokId, moveId: 33, decision: "replace", replaceSlotIndex: 3 },
    { varnokId, moveId: 33, decision: "keep" },
  ],
  pvp_challenge_send: [
    { targetCharacterId: characterId },
    { targetCharacterId: characterId, levelMode: "flat_50" },
    { targetCharacterId: characterId, levelMode: "level_100" },
  ],
  pvp_challenge_respond: [
    { challengeId: "ch-12345", accept: true },
    { challengeId: "ch-12345", accept: true },
    { challengeId: "ch-1234", accept: true },
  ],
  spectate_battle: [{ targetCharacterId: characterId }, { targetCharacterId: characterId }, { battleRoomId: "" }],
  chat_send: [
    { channel: "whisper", content: "你好", targetCharacterName: "阿明" },
    { channel: "whisper", content: "你好", targetCharacterName: "阿明" },
    { channel: "whisper", content: "" },
  ],
  chat_set_dnd: [
    { enabled: true },
    { enabled: true, autoReply: "当前忙碌中，稍后回复。" },
    { enabled: true, autoReply: "忙".repeat(121) },
  ],
  varnok_give_item: [{ varnokId, itemId: 1 }, { varnokId, itemId: 1 }, { varnokId, itemId: 1.5 }],
  varnok_take_item: [{ varnokId }, { varnokId }, { varnokId: 5 }],
  pc_batch_move: [
    { varnokIds: [varnokId], targetBoxIndex: 0 },
    { varnokIds: [varnokId], targetBoxIndex: 0 },
    { varnokIds: [], targetBoxIndex: 0 },
  ],
  pc_sort_boxes: [
    { scope: "single_box", criterion: "level", boxIndex: 2 },
    { scope: "single_box", criterion: "level", boxIndex: 2 },
    { scope: "all_boxes", criterion: "shininess" },
  ],
  pc_rename_box: [{ boxIndex: 0, name: "  第一箱 " }, { boxIndex: 0, name: "第一箱" }, { boxIndex: 0, name: "   " }],
  logout: [{}, {}, 0],
};

describe("message type lists", () => {
  it("lists the 31 client messages in order", () => {
    expect(WorldClientMessageType.values).toHaveLength(31);
    expect(WorldClientMessageType.values.slice(0, 3)).toEqual(["move", "switch_channel", "claim_starter"]);
    expect(WorldClientMessageType.values.at(-1)).toBe("logout");
    expect(WorldClientMessageType.has("battle_action")).toBe(false);
  });

  it("lists the 34 server messages in order", () => {
    expect(WorldServerMessageType.values).toHaveLength(34);
    expect(WorldServerMessageType.values[0]).toBe("world_ready");
    expect(WorldServerMessageType.values.at(-1)).toBe("session_reconnected");
  });

  it.each([
    ["map_transfer", "lenient"],
    ["rpg_state", "lenient"],
    ["battle_started", "lenient"],
    ["session_kicked", "lenient"],
    ["world_ready", "fields"],
    ["chat_dnd_state", "fields"],
    ["channel_switch_noop", "none"],
    ["mart_opened", "none"],
    ["session_reconnected", "none"],
  ] as const)("reads %s %s", (type, receipt) => {
    expect(worldMessageReceipt(type)).toBe(receipt);
  });

  it("counts nine lenient, three bodiless and the rest field by field", () => {
    const receipts = WorldServerMessageType.values.map(worldMessageReceipt);
    expect(receipts.filter((receipt) => receipt === "lenient")).toHaveLength(9);
    expect(receipts.filter((receipt) => receipt === "none")).toHaveLength(3);
  });

  it("fixes the body of every client message, and no more", () => {
    expect(Object.keys(clientBodies)).toEqual(WorldClientMessageType.values);
  });

  it.each(WorldClientMessageType.values.map((type) => [type, ...clientBodies[type]] as const))(
    "fixes the body of %s",
    (type, sent, read, refused) => {
      const schema: z.ZodType = worldClientMessageBodies[type];
      expect(receiveLenient(schema, sent)).toEqual(read);
      expect(receiveLenient(schema, refused)).toBeUndefined();
    },
  );

  it("drops invalid lenient bodies", () => {
    const { rpg_state, session_kicked } = worldServerMessages;
    expect(receiveLenient(rpg_state.schema, rpgStateFixture())).toBeDefined();
    expect(receiveLenient(session_kicked.schema, { ...sessionKickedFixture(), code: 4000 })).toBeUndefined();
  });
});

describe("field-by-field readers", () => {
  const read = worldServerMessages;

  it.each([
    ["channel_switch_error", "切换分线失败"],
    ["starter_claim_error", "无法重复领取御三家"],
    ["dev_set_lead_error", "队首切换被拒绝"],
    ["rpg_error", "操作未执行"],
    ["chat_error", "消息发送失败"],
    ["party_varnok_released", "varnok已放生"],
  ] as const)("%s falls back to %s", (type, fallback) => {
    expect(read[type].read({})).toEqual({ message: fallback });
    expect(read[type].read({ message: 5 })).toEqual({ message: fallback });
    expect(read[type].read("not an object")).toEqual({ message: fallback });
    expect(read[type].read({ message: "" })).toEqual({ message: "" });
    expect(read[type].read({ message: "服务器说明" })).toEqual({ message: "服务器说明" });
  });

  it("reads world_ready key by key", () => {
    expect(read.world_ready.read({ mapId: "MAP_ROUTE1", channelId: "2", sessionEpoch: 3, devToolsEnabled: 1, kickedPreviousSession: 1 })).toEqual({
      mapId: "MAP_ROUTE1",
      channelId: undefined,
      sessionEpoch: 3,
      devToolsEnabled: undefined,
      kickedPreviousSession: true,
    });
  });

  it("faces down when a rejected step names no facing", () => {
    expect(read.move_rejected.read({ seq: 4, reason: "blocked", authoritativeX: 1, authoritativeY: 2 })).toEqual({
      seq: 4,
      reason: "blocked",
      messageKey: undefined,
      authoritativeX: 1,
      authoritativeY: 2,
      authoritativeFacing: "down",
    });
    expect(read.move_rejected.read({ authoritativeFacing: "left" }).authoritativeFacing).toBe("left");
    expect(read.move_rejected.read({ authoritativeFacing: "north" }).authoritativeFacing).toBe("down");
  });

  it.each([
    [{ mode: "sell", quantity: 2, remainingGold: 50 }, { isSale: true, quantity: 2, remainingGold: 50 }],
    [{ mode: "buy" }, { isSale: false, quantity: 1, remainingGold: 0 }],
    [{}, { isSale: false, quantity: 1, remainingGold: 0 }],
  ])("reads mart_tx_ok %j", (raw, expected) => {
    expect(read.mart_tx_ok.read(raw)).toEqual(expected);
  });

  it("fills the small acknowledgements with their fallbacks", () => {
    expect(read.nurse_mireth_healed.read({})).toEqual({ healedCount: 0 });
    expect(read.bag_item_destroyed.read({})).toEqual({ destroyedQuantity: 1, remainingQuantity: 0 });
    expect(read.bag_item_used.read({ shunnetStepsRemaining: 100 })).toEqual({ shunnetStepsRemaining: 100 });
    expect(read.pvp_challenge_sent.read({})).toEqual({ targetName: "玩家" });
    expect(read.pvp_challenge_declined.read({})).toEqual({ targetName: "对方" });
    expect(read.npc_dialogue.read({ roleKind: "nurse_mireth" })).toEqual({ speaker: undefined, text: "", roleKind: "nurse_mireth" });
    expect(read.follower_updated.read({ followerEnabled: 1 })).toEqual({ followerEnabled: true });
    expect(read.chat_dnd_state.read({})).toEqual({ enabled: false });
    expect(read.move_learn_resolved.read({ decision: "replace" })).toEqual({ decision: "replace" });
    expect(read.move_ack.read({ x: 3, y: 4, jumpedLedge: true })).toEqual({ x: 3, y: 4, jumpedLedge: true });
    expect(read.dev_set_lead_ok.read({ speciesId: 25, isShiny: true })).toEqual({ speciesId: 25, isShiny: true, followerVisible: false });
    expect(read.hotbar_updated.read({ notice: "已登记" })).toEqual({ notice: "已登记", unboundBattleNotice: undefined });
    expect(read.starter_claimed.read({ speciesId: 7 })).toEqual({ speciesId: 7 });
  });
});
