/** The chat panel's channel labels and built-in tabs, and which channels a tab shows or sends on. */
import type { AccountRole } from "../../protocol/enums";
import type { ChatChannel } from "../../protocol/chat";
import type { CustomChatTab } from "../../settings/clientSettings";

export interface ChatChannelRow {
  id: ChatChannel;
  stringId: number;
  labelZh: string;
  shortZh: string;
  sendableByPlayer: boolean;
  /** set for a channel of a later phase */
  deferredPhaseLabel?: string;
}

const row = (id: ChatChannel, stringId: number, labelZh: string, shortZh: string, sendableByPlayer: boolean) =>
  ({ id, stringId, labelZh, shortZh, sendableByPlayer }) as ChatChannelRow;

export const chatChannelTable: readonly ChatChannelRow[] = [
  row("normal", 1500, "正常", "正常", true),
  row("shout", 1501, "大喊", "大喊", true),
  row("whisper", 1502, "私聊", "私聊", true),
  row("trade", 1503, "交易", "交易", true),
  row("global", 1504, "全服", "全服", true),
  row("channel", 1505, "频道", "分线", true),
  row("system_announce", 1506, "系统公告", "公告", false),
  row("guild", 1507, "公会", "公会", true),
  row("battle", 1508, "战斗", "战斗", false),
  row("system", 1509, "系统消息", "系统", false),
  { ...row("team", 1510, "组队", "组队", false), deferredPhaseLabel: "三期" },
];

const channelRows: ReadonlyMap<string, ChatChannelRow> = new Map(chatChannelTable.map((r) => [r.id, r]));

/** The row of a channel as the server names it, if the table has one. */
export const chatChannelRow = (channel: string): ChatChannelRow | undefined => channelRows.get(channel);

export interface BuiltInChatTab {
  id: "local" | "global" | "trade" | "whispers" | "battle";
  labelZh: string;
  defaultSendChannel: ChatChannel;
  visibleChannels: readonly ChatChannel[];
}

export const defaultChatTabs: readonly BuiltInChatTab[] = [
  {
    id: "local",
    labelZh: "本地",
    defaultSendChannel: "normal",
    visibleChannels: ["normal", "shout", "channel", "guild", "system", "system_announce"],
  },
  {
    id: "global",
    labelZh: "全服",
    defaultSendChannel: "global",
    visibleChannels: ["global", "channel", "guild", "system", "system_announce"],
  },
  { id: "trade", labelZh: "交易", defaultSendChannel: "trade", visibleChannels: ["trade", "system", "system_announce"] },
  { id: "whispers", labelZh: "私聊", defaultSendChannel: "whisper", visibleChannels: ["whisper", "system"] },
  { id: "battle", labelZh: "战斗", defaultSendChannel: "normal", visibleChannels: ["battle", "system"] },
];

const globalTab = defaultChatTabs[1] as BuiltInChatTab;

/** The channels a tab shows; an id that names no tab shows what "global" shows. */
export function visibleChannelsOf(tabId: string, customTabs: readonly CustomChatTab[]): ReadonlySet<string> {
  const custom = customTabs.find((tab) => tab.id === tabId);
  if (custom !== undefined) return new Set(custom.channels);
  return new Set((defaultChatTabs.find((tab) => tab.id === tabId) ?? globalTab).visibleChannels);
}

/** Whether an account may choose the channel in the send selector. */
export function canSendOn(channel: ChatChannelRow, role: AccountRole): boolean {
  if (channel.deferredPhaseLabel !== undefined) return false;
  return channel.sendableByPlayer || (role === "gm" && channel.id === "system_announce");
}

/** The selector's label: a deferred channel greyed with its phase, a channel closed to players read-only. */
export function sendOptionLabel(channel: ChatChannelRow): string {
  if (channel.deferredPhaseLabel !== undefined) return `${channel.labelZh}（${channel.deferredPhaseLabel}置灰）`;
  if (!channel.sendableByPlayer && channel.id !== "system_announce") return `${channel.labelZh}（只读）`;
  return channel.labelZh;
}

/** The first channel of a custom tab, in the tab's order, that players may send on. */
export const firstSendableChannel = (tab: CustomChatTab): ChatChannel | undefined =>
  tab.channels.find((channel) => chatChannelRow(channel)?.sendableByPlayer === true);
