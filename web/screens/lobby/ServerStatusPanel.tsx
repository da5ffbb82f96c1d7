/** The server's status with one pill per channel; a pill picks the preferred channel. */
import type { ServerStatus } from "../../protocol/world";
import { chipLook, secondaryButton } from "../../ui/FormField";

export interface ServerStatusPanelProps {
  status: ServerStatus | undefined;
  loading: boolean;
  preferredChannel: number;
  onRefresh(): void;
  onChooseChannel(channelId: number): void;
}

const fallbackServerName = "velmora主服 · Velmora-01";

function statusBadge(status: ServerStatus | undefined): { text: string; look: string } {
  if (status === undefined) return { text: "检测中", look: "bg-slate-700 text-slate-200" };
  if (status.status === "full") return { text: "爆满排队", look: "bg-rose-600/30 text-rose-200" };
  if (status.status === "busy") return { text: "繁忙", look: "bg-amber-600/30 text-amber-200" };
  return { text: "在线畅通", look: "bg-emerald-600/30 text-emerald-200" };
}

function loadLine(status: ServerStatus): string {
  const queue = status.queueLength > 0 ? ` · 排队 ${status.queueLength} 人` : "";
  return `在线 ${status.onlinePlayers}/${status.maxConcurrentSessions}${queue}`;
}

export function ServerStatusPanel(props: ServerStatusPanelProps) {
  const { status } = props;
  const badge = statusBadge(status);
  return (
    <section aria-label="服务器状态" className="flex flex-col gap-3 rounded-lg border border-slate-800 bg-slate-900/70 p-4">
      <div className="flex flex-wrap items-center gap-3">
        <h3 className="text-sm font-semibold text-slate-100">{status?.serverName ?? fallbackServerName}</h3>
        <span className={`rounded px-2 py-0.5 text-xs ${badge.look}`}>{badge.text}</span>
        {status !== undefined && <span className="text-xs text-slate-300">{loadLine(status)}</span>}
        <button type="button" className={`ml-auto ${secondaryButton}`} disabled={props.loading} onClick={props.onRefresh}>
          {props.loading ? "刷新中..." : "刷新分线状态"}
        </button>
      </div>
      {status !== undefined && status.channels.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {status.channels.map((channel) => (
            <button
              key={channel.channelId}
              type="button"
              aria-pressed={channel.channelId === props.preferredChannel}
              className={chipLook(channel.channelId === props.preferredChannel)}
              onClick={() => props.onChooseChannel(channel.channelId)}
            >
              {channel.channelId}线 {channel.onlinePlayers}/{channel.maxPlayers}
            </button>
          ))}
        </div>
      )}
    </section>
  );
}
