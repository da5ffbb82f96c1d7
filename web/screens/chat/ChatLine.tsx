/** One line of the chat list: a GM result, or a message with its time, channel chip, sender and place. */
import { mapDisplayName } from "../../data/displayName";
import { normalizeChatChannel, type ChatMessage } from "../../protocol/chat";
import type { GmCommandResult } from "../../protocol/gm";
import type { ChatSettings } from "../../settings/clientSettings";
import { chatChannelRow } from "./chatChannels";
import { containsKeyword, type FeedItem } from "./chatFeed";

const channelColours: ReadonlyMap<string, string> = new Map([
  ["global", "bg-sky-800 text-sky-50"],
  ["guild", "bg-emerald-800 text-emerald-50"],
  ["trade", "bg-amber-700 text-amber-50"],
  ["whisper", "bg-fuchsia-800 text-fuchsia-50"],
  ["shout", "bg-orange-700 text-orange-50"],
  ["battle", "bg-rose-800 text-rose-50"],
  ["system", "bg-violet-800 text-violet-50"],
  ["system_announce", "bg-violet-800 text-violet-50"],
]);
const commonChannelColour = "bg-slate-700 text-slate-100";

const twoDigits = (value: number): string => String(value).padStart(2, "0");

/** Local clock time as HH:MM. */
export function clockTime(epochMs: number): string {
  const at = new Date(epochMs);
  return `${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())}`;
}

function channelChipText(message: ChatMessage, channel: string): string {
  const short = chatChannelRow(channel)?.shortZh ?? channel;
  if (channel === "guild" && message.guildTag) return `${short}·[${message.guildTag}]`;
  if (channel === "normal" || channel === "channel") return `${short}·${message.channelId}线`;
  return short;
}

function GmResultLine({ result }: { result: GmCommandResult }) {
  const audit = result.auditId === undefined ? "" : `(audit:${result.auditId.slice(0, 8)})`;
  return (
    <li className={result.ok ? "text-emerald-300" : "text-rose-300"}>
      {`[GM ${result.verb}] ${result.message}`}
      {audit}
    </li>
  );
}

function ChatMessageLine(props: { message: ChatMessage; settings: ChatSettings; keywords: readonly string[] }) {
  const { message, settings } = props;
  const channel = normalizeChatChannel(message.channel);
  const highlighted = containsKeyword(message.content, props.keywords);
  const place =
    channel === "whisper" && message.targetName ? `→ ${message.targetName}:` : `@${mapDisplayName(message.mapId)}:`;
  return (
    <li className={`break-words ${highlighted ? "rounded bg-yellow-500/25 text-yellow-50" : "text-slate-100"}`}>
      {settings.showTimestamps && <span className="mr-1 text-slate-400">{`[${clockTime(message.sentAtEpochMs)}]`}</span>}{" "}
      {settings.showChannelPrefix && (
        <span className={`mr-1 rounded px-1 text-xs ${channelColours.get(channel) ?? commonChannelColour}`}>
          {channelChipText(message, channel)}
        </span>
      )}{" "}
      {message.senderRole === "gm" && <span className="mr-1 rounded bg-red-700 px-1 text-xs text-white">GM</span>}{" "}
      <span className="font-semibold text-sky-200">{message.senderName}</span> <span className="text-slate-400">{place}</span>{" "}
      <span>{message.content}</span>
    </li>
  );
}

export function ChatLine(props: { item: FeedItem; settings: ChatSettings; keywords: readonly string[] }) {
  if (props.item.kind === "gm_result") return <GmResultLine result={props.item.gm} />;
  return <ChatMessageLine message={props.item.chat} settings={props.settings} keywords={props.keywords} />;
}
