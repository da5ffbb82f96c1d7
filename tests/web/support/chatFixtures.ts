/** Chat records for the chat tests. */
import type { ChatMessage } from "../../../web/protocol/chat";

/** A valid message from another player on "global"; fields override. */
export const chatMessage = (id: string | number, fields: Partial<ChatMessage> = {}): ChatMessage => ({
  id: String(id),
  channel: "global",
  senderCharacterId: "other",
  senderName: "路人",
  senderRole: "player",
  mapId: "MAP_ROUTE1",
  channelId: 1,
  content: `消息 ${id}`,
  sentAtEpochMs: 1_700_000_000_000,
  ...fields,
});
