/** Chat through the world room: channels, messages, history and do-not-disturb. */
import { z } from "zod";
import { AccountRole, MapId } from "./enums";
import { enumeration, int, onFirstUse, record, text, type EnumValue, type RecordOf } from "./receipt";
import { channelIdRule } from "./world";

export const ChatChannel = enumeration([
  "normal",
  "shout",
  "whisper",
  "trade",
  "global",
  "channel",
  "system_announce",
  "guild",
  "battle",
  "system",
  "team",
]);
export type ChatChannel = EnumValue<typeof ChatChannel>;

/** The eleven channels plus "world" (means "global") and "nearby" (means "normal"). */
export const ChatChannelOrAlias = enumeration([...ChatChannel.values, "world", "nearby"]);
export type ChatChannelOrAlias = EnumValue<typeof ChatChannelOrAlias>;

/** Maps an alias to its channel; readers compare channels only after this. */
export function normalizeChatChannel(channel: ChatChannelOrAlias): ChatChannel;
export function normalizeChatChannel(channel: string): string;
export function normalizeChatChannel(channel: string): string {
  if (channel === "world") return "global";
  if (channel === "nearby") return "normal";
  return channel;
}

const chatContentRule = text({ min: 1, max: 256 });
const chatNameRule = text({ min: 1, max: 32 });

/** Body of "chat_message", and element of a history. */
export const chatMessageSchema = onFirstUse(() => record({
  id: text({ min: 1 }),
  channel: ChatChannelOrAlias.schema,
  senderCharacterId: text().nullable(),
  senderName: chatNameRule,
  senderRole: AccountRole.schema,
  /** whispers */
  targetCharacterId: text().nullable().optional(),
  targetName: chatNameRule.nullable().optional(),
  guildId: text().nullable().optional(),
  guildTag: text({ min: 1, max: 8 }).nullable().optional(),
  /** an automatic do-not-disturb reply */
  isDndAutoReply: z.boolean().optional(),
  /** where it was sent */
  mapId: MapId.schema,
  channelId: channelIdRule,
  content: chatContentRule,
  /** milliseconds since 1970 UTC */
  sentAtEpochMs: int({ min: 0 }),
}));
export type ChatMessage = RecordOf<typeof chatMessageSchema>;

/** Body of "chat_history": oldest first; it replaces the client's chat list. */
export const chatHistoryMessageSchema = onFirstUse(() => record({ messages: z.array(chatMessageSchema) }));
export type ChatHistoryMessage = RecordOf<typeof chatHistoryMessageSchema>;

// ---------------------------------------------------------------- world-room requests

/** A content that begins with a GM verb is a GM command. */
export const chatSendRequestSchema = onFirstUse(() => record({
  channel: ChatChannelOrAlias.schema,
  content: chatContentRule,
  /** the whisper target, sent only for "whisper" and only when given */
  targetCharacterName: chatNameRule.optional(),
}));
export type ChatSendRequest = z.input<typeof chatSendRequestSchema>;

export const defaultDndAutoReply = "当前忙碌中，稍后回复。";

export const chatSetDndRequestSchema = onFirstUse(() => record({
  enabled: z.boolean(),
  /** the automatic answer to whispers while enabled */
  autoReply: text({ max: 120 }).default(defaultDndAutoReply),
}));
export type ChatSetDndRequest = z.input<typeof chatSetDndRequestSchema>;
