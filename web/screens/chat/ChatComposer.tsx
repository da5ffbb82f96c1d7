/** The send row of the chat: channel, whisper target, message, and the GM templates for GM accounts. */
import { useState } from "react";
import type { ConnectionStatus } from "../../net/worldSession";
import type { AccountRole } from "../../protocol/enums";
import type { ChatChannel } from "../../protocol/chat";
import { canSendOn, chatChannelTable, sendOptionLabel } from "./chatChannels";
import { PixelIcon } from "../../ui/PixelIcon";

export interface ChatDraft {
  sendChannel: ChatChannel;
  whisperTarget: string;
  message: string;
}

export interface ChatComposerProps {
  draft: ChatDraft;
  accountRole: AccountRole;
  connectionStatus: ConnectionStatus;
  onChange(draft: ChatDraft): void;
  onSend(channel: ChatChannel, content: string, targetCharacterName?: string): void;
}

const gmTemplates: readonly { label: string; text: string }[] = [
  { label: "//heal", text: "//heal" },
  { label: "//givevarn 闪光zibbet", text: "//givevarn 25 25 shiny" },
  { label: "//giveitem varn_sphere×10", text: "//giveitem 4 10" },
  { label: "//setgold 50000", text: "//setgold 50000" },
  { label: "//tp grisk市", text: "//tp GriskCity" },
];

const placeholders: ReadonlyMap<string, string> = new Map([
  ["whisper", "输入 1v1 私聊消息（支持勿扰自动回复与黑名单拦截）…"],
  ["guild", "输入公会频道消息（仅本公会成员跨线可见）…"],
  ["trade", "输入交易频道发言（受速率限制）…"],
]);
const defaultPlaceholder = "输入聊天消息（1-120字，GM 可直接输入 // 指令）…";

const kept = "消息未发送，已保留在输入框";
const heldBack: ReadonlyMap<ConnectionStatus, string> = new Map([
  ["reconnecting", `正在重连服务器，${kept}，连接恢复后请再发送。`],
  ["transferring", `正在切换地图，${kept}，连接恢复后请再发送。`],
  ["disconnected", `未连接服务器，${kept}。`],
]);

/** Why a message cannot leave now, or undefined while connected. */
export const chatSendHeldBack = (status: ConnectionStatus): string | undefined => heldBack.get(status);

const field = "rounded border border-slate-600 bg-slate-950 px-2 py-1 text-slate-100";

export function ChatComposer({ draft, accountRole, connectionStatus, onChange, onSend }: ChatComposerProps) {
  const whisper = draft.sendChannel === "whisper";
  const [heldBackTried, setHeldBackTried] = useState(false);
  const heldBackReason = chatSendHeldBack(connectionStatus);
  const send = () => {
    const content = draft.message.trim();
    if (content.length === 0) return;
    setHeldBackTried(heldBackReason !== undefined);
    if (heldBackReason !== undefined) return;
    const target = draft.whisperTarget.trim();
    onSend(draft.sendChannel, content, whisper && target.length > 0 ? target : undefined);
    onChange({ ...draft, message: "" });
  };
  return (
    <div className="flex flex-col gap-1">
      {/* the message field wraps below the selector and the whisper target rather than shrinking out of use */}
      <div className="flex flex-wrap items-center gap-1">
        <select
          aria-label="发言频道"
          className={field}
          value={draft.sendChannel}
          onChange={(event) => onChange({ ...draft, sendChannel: event.target.value as ChatChannel })}
        >
          {chatChannelTable.map((channel) => (
            <option key={channel.id} value={channel.id} disabled={!canSendOn(channel, accountRole)}>
              {sendOptionLabel(channel)}
            </option>
          ))}
        </select>
        {whisper && (
          <input
            className={`${field} w-32`}
            maxLength={24}
            placeholder="私聊目标角色名"
            value={draft.whisperTarget}
            onChange={(event) => onChange({ ...draft, whisperTarget: event.target.value })}
          />
        )}
        <input
          className={`${field} min-w-40 flex-1`}
          maxLength={180}
          placeholder={placeholders.get(draft.sendChannel) ?? defaultPlaceholder}
          value={draft.message}
          onChange={(event) => onChange({ ...draft, message: event.target.value })}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.nativeEvent.isComposing) send();
          }}
        />
        <button type="button" className="flex items-center gap-1 rounded bg-sky-700 px-3 py-1 text-white" onClick={send}>
          <PixelIcon kind="send" size={14} />
          发送
        </button>
      </div>
      {heldBackTried && heldBackReason !== undefined && (
        <p role="status" className="text-xs text-amber-300">
          {heldBackReason}
        </p>
      )}
      {accountRole === "gm" && (
        <div className="flex flex-wrap items-center gap-1 text-xs">
          <span className="text-red-300">GM 快捷模板：</span>
          {gmTemplates.map((template) => (
            <button
              key={template.label}
              type="button"
              className="rounded bg-red-900/70 px-2 py-0.5 text-red-50"
              onClick={() => onChange({ ...draft, message: template.text })}
            >
              {template.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
