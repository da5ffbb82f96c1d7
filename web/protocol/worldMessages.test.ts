import { describe, expect, it } from "vitest";
import { receiveLenient } from "./receipt";
import {
  worldClientMessageBodies,
  WorldClientMessageType,
  worldMessageReceipt,
  worldServerMessages,
  WorldServerMessageType,
} from "./worldMessages";
import { rpgStateFixture, sessionKickedFixture } from "../../tests/server/roomFixtures";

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

  it("fixes the body of every client message", () => {
    expect(receiveLenient(worldClientMessageBodies.request_rpg_state, {})).toEqual({});
    expect(receiveLenient(worldClientMessageBodies.nurse_mireth_heal, {})).toEqual({});
  });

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
