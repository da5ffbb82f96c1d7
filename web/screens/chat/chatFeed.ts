/** The chat feed the root component keeps: a bounded history, then messages and GM results, at most 80 after each arrival. */
import { normalizeChatChannel, type ChatMessage } from "../../protocol/chat";
import type { GmCommandResult } from "../../protocol/gm";
import type { CustomChatTab } from "../../settings/clientSettings";
import { visibleChannelsOf } from "./chatChannels";

export const feedCap = 80;

export type FeedItem =
  | { key: string; kind: "chat"; chat: ChatMessage; timestampMs: number }
  | { key: string; kind: "gm_result"; gm: GmCommandResult; timestampMs: number };

export interface ChatFeed {
  items: readonly FeedItem[];
  /** GM results since the feed began: part of their keys, so none repeats once the feed is capped */
  gmArrivals: number;
}

/** The message that floats over its sender on the canvas. */
export interface NearbyBubble {
  id: string;
  senderCharacterId: string;
  content: string;
}

export const emptyChatFeed: ChatFeed = { items: [], gmArrivals: 0 };

const chatKey = (message: ChatMessage): string => `chat-${message.id}`;
const chatItem = (message: ChatMessage): FeedItem => ({
  key: chatKey(message),
  kind: "chat",
  chat: message,
  timestampMs: message.sentAtEpochMs,
});

const capped = (items: readonly FeedItem[]): readonly FeedItem[] => items.slice(-feedCap);

/**
 * The server decides how long a history is: well above what a history normally holds, and small
 * enough that drawing the list stays quick. The newest messages are kept.
 */
export const chatHistoryBound = 1_000;

/** The history in its order, its newest `chatHistoryBound`; a message listed twice stays once so keys stay unique. */
export function feedFromHistory(messages: readonly ChatMessage[]): ChatFeed {
  const seen = new Set<string>();
  const items: FeedItem[] = [];
  for (const message of messages.slice(-chatHistoryBound)) {
    const key = chatKey(message);
    if (seen.has(key)) continue;
    seen.add(key);
    items.push(chatItem(message));
  }
  return { items, gmArrivals: 0 };
}

/** The feed with the message appended, or the same feed when the message is already listed. */
export function appendChatMessage(feed: ChatFeed, message: ChatMessage): ChatFeed {
  const key = chatKey(message);
  if (feed.items.some((item) => item.key === key)) return feed;
  return { ...feed, items: capped([...feed.items, chatItem(message)]) };
}

export function appendGmResult(feed: ChatFeed, result: GmCommandResult, nowMs: number): ChatFeed {
  const gmArrivals = feed.gmArrivals + 1;
  const item: FeedItem = { key: `gm-${result.auditId ?? nowMs}-${gmArrivals}`, kind: "gm_result", gm: result, timestampMs: nowMs };
  return { items: capped([...feed.items, item]), gmArrivals };
}

/** A normal-channel message with a sender becomes the bubble while chat bubbles are on. */
export function nearbyBubbleOf(message: ChatMessage, showChatBubbles: boolean): NearbyBubble | undefined {
  if (!showChatBubbles || message.senderCharacterId === null) return undefined;
  if (normalizeChatChannel(message.channel) !== "normal") return undefined;
  return { id: message.id, senderCharacterId: message.senderCharacterId, content: message.content };
}

/** GM results show in every tab; a chat item when its channel is one the tab shows. */
export function visibleFeedItems(items: readonly FeedItem[], tabId: string, customTabs: readonly CustomChatTab[]): FeedItem[] {
  const channels = visibleChannelsOf(tabId, customTabs);
  return items.filter((item) => item.kind === "gm_result" || channels.has(normalizeChatChannel(item.chat.channel)));
}

export const pingKeywords = (keywords: readonly string[]): string[] =>
  keywords.map((keyword) => keyword.trim().toLowerCase()).filter((keyword) => keyword.length > 0);

export const containsKeyword = (content: string, keywords: readonly string[]): boolean => {
  const lower = content.toLowerCase();
  return keywords.some((keyword) => lower.includes(keyword));
};

/** The key of the newest item when it should play the keyword cue: someone else's, not cued yet, with a keyword. */
export function keywordCueKey(
  items: readonly FeedItem[],
  keywords: readonly string[],
  lastCuedKey: string | undefined,
  localCharacterId: string,
): string | undefined {
  const newest = items.at(-1);
  if (keywords.length === 0 || newest === undefined || newest.kind !== "chat") return undefined;
  if (newest.key === lastCuedKey || newest.chat.senderCharacterId === localCharacterId) return undefined;
  return containsKeyword(newest.chat.content, keywords) ? newest.key : undefined;
}
