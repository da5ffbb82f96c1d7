import { describe, expect, it } from "vitest";
import type { ChatMessage } from "../../protocol/chat";
import { chatMessage } from "../../../tests/web/support/chatFixtures";
import type { GmCommandResult } from "../../protocol/gm";
import {
  appendChatMessage,
  appendGmResult,
  chatHistoryBound,
  emptyChatFeed,
  feedCap,
  feedFromHistory,
  keywordCueKey,
  nearbyBubbleOf,
  pingKeywords,
  visibleFeedItems,
  type ChatFeed,
} from "./chatFeed";

const gm = (auditId?: string): GmCommandResult => ({ ok: true, verb: "//heal", code: "OK", message: "已恢复", auditId });
const keys = (feed: ChatFeed) => feed.items.map((item) => item.key);

describe("chat feed", () => {
  it("keeps a history of 100 whole until the next message, then the last 80", () => {
    const history = feedFromHistory(Array.from({ length: 100 }, (_, i) => chatMessage(i)));
    expect(history.items).toHaveLength(100);
    const next = appendChatMessage(history, chatMessage("new"));
    expect(next.items).toHaveLength(feedCap);
    expect(keys(next).at(0)).toBe("chat-21");
    expect(keys(next).at(-1)).toBe("chat-new");
  });

  it("keeps the newest messages of a history longer than its bound", () => {
    const history = feedFromHistory(Array.from({ length: 100_000 }, (_, i) => chatMessage(i)));
    expect(history.items).toHaveLength(chatHistoryBound);
    expect(keys(history).at(0)).toBe(`chat-${100_000 - chatHistoryBound}`);
    expect(keys(history).at(-1)).toBe("chat-99999");
  });

  it("lists a message delivered twice once, in history and afterwards", () => {
    const history = feedFromHistory([chatMessage(1), chatMessage(2), chatMessage(1)]);
    expect(keys(history)).toEqual(["chat-1", "chat-2"]);
    expect(appendChatMessage(history, chatMessage(2))).toBe(history);
  });

  it("keeps keys unique at the cap, GM results without audit ids at one instant included", () => {
    let feed = feedFromHistory(Array.from({ length: feedCap }, (_, i) => chatMessage(i)));
    for (let i = 0; i < 100; i += 1) {
      feed = appendGmResult(feed, gm(i % 2 === 0 ? undefined : "9b2f3c1e-0000-4000-8000-000000000001"), 5);
      feed = appendChatMessage(feed, chatMessage(`m${i}`));
    }
    expect(feed.items).toHaveLength(feedCap);
    expect(new Set(keys(feed)).size).toBe(feedCap);
  });

  it("replaces GM results too when a history arrives, and keys them by audit id or time", () => {
    const withGm = appendGmResult(appendGmResult(emptyChatFeed, gm(), 77), gm("abc"), 78);
    expect(keys(withGm)).toEqual(["gm-77-1", "gm-abc-2"]);
    expect(keys(feedFromHistory([chatMessage(3)]))).toEqual(["chat-3"]);
  });
});

describe("visibleFeedItems", () => {
  const feed = appendGmResult(
    feedFromHistory([
      chatMessage("w", { channel: "world" }),
      chatMessage("n", { channel: "nearby" }),
      chatMessage("t", { channel: "trade" }),
      chatMessage("p", { channel: "whisper" }),
    ]),
    gm(),
    1,
  );
  const custom = [{ id: "custom-1", name: "商", channels: ["trade" as const] }];
  it.each([
    ["global", ["chat-w", "gm-1-1"]],
    ["local", ["chat-n", "gm-1-1"]],
    ["whispers", ["chat-p", "gm-1-1"]],
    ["custom-1", ["chat-t", "gm-1-1"]],
    ["custom-gone", ["chat-w", "gm-1-1"]],
  ])("tab %s", (tab, expected) => expect(visibleFeedItems(feed.items, tab, custom).map((i) => i.key)).toEqual(expected));
});

describe("nearby bubble and keyword cue", () => {
  it.each([
    { message: chatMessage(1, { channel: "nearby" }), on: true, floats: true },
    { message: chatMessage(1, { channel: "normal" }), on: false, floats: false },
    { message: chatMessage(1, { channel: "normal", senderCharacterId: null }), on: true, floats: false },
    { message: chatMessage(1, { channel: "shout" }), on: true, floats: false },
  ])("$message.channel with bubbles $on", ({ message, on, floats }) => {
    expect(nearbyBubbleOf(message, on) !== undefined).toBe(floats);
  });

  const keywords = pingKeywords([" Zibbet ", "", "  "]);
  const items = (message: ChatMessage) => feedFromHistory([chatMessage(0), message]).items;
  it.each([
    { name: "any case", message: chatMessage(1, { content: "卖 ZIBBET" }), last: undefined, cue: "chat-1" },
    { name: "own message", message: chatMessage(1, { content: "zibbet", senderCharacterId: "me" }), last: undefined, cue: undefined },
    { name: "already cued", message: chatMessage(1, { content: "zibbet" }), last: "chat-1", cue: undefined },
    { name: "no keyword", message: chatMessage(1), last: undefined, cue: undefined },
  ])("$name", ({ message, last, cue }) => expect(keywordCueKey(items(message), keywords, last, "me")).toBe(cue));

  it("looks at the newest item only", () => {
    const feed = appendGmResult(feedFromHistory([chatMessage(1, { content: "zibbet" })]), gm(), 1);
    expect(keywordCueKey(feed.items, keywords, undefined, "me")).toBeUndefined();
  });
});
