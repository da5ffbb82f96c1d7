import { describe, expect, it } from "vitest";
import { receiveLenient, validate } from "./receipt";
import {
  ChatChannel,
  ChatChannelOrAlias,
  chatHistoryMessageSchema,
  chatMessageSchema,
  chatSendRequestSchema,
  chatSetDndRequestSchema,
  normalizeChatChannel,
} from "./chat";
import { gmCommandResultSchema, gmCommandVerbs } from "./gm";
import { chatMessageFixture, gmCommandResultFixture } from "../../tests/server/roomFixtures";

describe("channels", () => {
  it("lists the eleven channels in order, then the two aliases", () => {
    expect(ChatChannel.values).toHaveLength(11);
    expect(ChatChannelOrAlias.values).toEqual([...ChatChannel.values, "world", "nearby"]);
  });

  it.each([
    ["world", "global"],
    ["nearby", "normal"],
    ["global", "global"],
    ["whisper", "whisper"],
    ["unknown", "unknown"],
  ])("normalises %s to %s", (channel, expected) => {
    expect(normalizeChatChannel(channel)).toBe(expected);
  });
});

describe("chat_message", () => {
  it("accepts an alias channel, read under its channel", () => {
    const received = receiveLenient(chatMessageSchema, { ...chatMessageFixture(), channel: "world" });
    expect(received?.channel).toBe("world");
    expect(received && normalizeChatChannel(received.channel)).toBe("global");
  });

  it("accepts a message without the whisper, guild and auto-reply keys, and one with them", () => {
    expect(receiveLenient(chatMessageSchema, chatMessageFixture())).toEqual(chatMessageFixture());
    const whisper = {
      ...chatMessageFixture(),
      channel: "whisper",
      targetCharacterId: null,
      targetName: "凯什_01",
      guildId: null,
      guildTag: "MS",
      isDndAutoReply: true,
    };
    expect(receiveLenient(chatMessageSchema, whisper)).toEqual(whisper);
  });

  it.each([
    ["content of 257 characters", { content: "字".repeat(257) }],
    ["empty content", { content: "" }],
    ["a channel outside the list", { channel: "team_chat" }],
    ["a sender name of 33 characters", { senderName: "n".repeat(33) }],
    ["a guild tag of 9 characters", { guildTag: "ABCDEFGHI" }],
    ["an empty target name", { targetName: "" }],
    ["channel 0", { channelId: 0 }],
    ["a fractional time", { sentAtEpochMs: 1.5 }],
  ])("drops a message with %s", (_, change) => {
    expect(receiveLenient(chatMessageSchema, { ...chatMessageFixture(), ...change })).toBeUndefined();
  });

  it("accepts 256 characters of content", () => {
    expect(receiveLenient(chatMessageSchema, { ...chatMessageFixture(), content: "字".repeat(256) })).toBeDefined();
  });

  it("drops a whole history when one message is invalid", () => {
    const good = chatMessageFixture();
    expect(receiveLenient(chatHistoryMessageSchema, { messages: [good, good] })).toEqual({ messages: [good, good] });
    expect(receiveLenient(chatHistoryMessageSchema, { messages: [good, { ...good, id: "" }] })).toBeUndefined();
  });
});

describe("chat requests", () => {
  it("means the standard auto-reply when do-not-disturb names none", () => {
    expect(validate(chatSetDndRequestSchema, { enabled: true })).toEqual({
      ok: true,
      value: { enabled: true, autoReply: "当前忙碌中，稍后回复。" },
    });
    expect(validate(chatSetDndRequestSchema, { enabled: true, autoReply: "x".repeat(121) }).ok).toBe(false);
    expect(validate(chatSetDndRequestSchema, { enabled: false, autoReply: "" }).ok).toBe(true);
  });

  it.each([
    [{ channel: "nearby", content: "hi" }, true],
    [{ channel: "whisper", content: "hi", targetCharacterName: "莉娜" }, true],
    [{ channel: "whisper", content: "hi", targetCharacterName: "" }, false],
    [{ channel: "normal", content: "" }, false],
  ])("%j valid: %s", (body, valid) => {
    expect(validate(chatSendRequestSchema, body).ok).toBe(valid);
  });
});

describe("GM commands", () => {
  it("lists the verbs", () => {
    expect(gmCommandVerbs.values).toEqual(["//givevarn", "//giveitem", "//heal", "//tp", "//setgold"]);
    expect(gmCommandVerbs.has("//heal")).toBe(true);
  });

  it("accepts a result without an audit id and drops one whose audit id is not a uuid", () => {
    const { auditId: _, ...bare } = gmCommandResultFixture();
    expect(receiveLenient(gmCommandResultSchema, gmCommandResultFixture())).toEqual(gmCommandResultFixture());
    expect(receiveLenient(gmCommandResultSchema, bare)).toEqual(bare);
    expect(receiveLenient(gmCommandResultSchema, { ...bare, auditId: "audit-1" })).toBeUndefined();
    expect(receiveLenient(gmCommandResultSchema, { ...bare, ok: "yes" })).toBeUndefined();
  });
});
