/** The editor of one custom chat tab: a name and the channels it shows. */
import type { ChatChannel } from "../../protocol/chat";
import { chatChannelTable } from "./chatChannels";
import type { TabDraft } from "./chatTabs";

export interface ChatTabEditorProps {
  draft: TabDraft;
  error: string | undefined;
  onChange(draft: TabDraft): void;
  onSave(): void;
  onCancel(): void;
}

function toggled(channels: readonly ChatChannel[], channel: ChatChannel, on: boolean): ChatChannel[] {
  return on ? [...channels.filter((c) => c !== channel), channel] : channels.filter((c) => c !== channel);
}

export function ChatTabEditor({ draft, error, onChange, onSave, onCancel }: ChatTabEditorProps) {
  return (
    <section className="flex flex-col gap-2 rounded border border-slate-600 bg-slate-900/95 p-2 text-sm" aria-label="聊天选项卡编辑">
      <header className="flex items-center justify-between">
        <h4 className="font-semibold text-slate-100">{draft.editingId === undefined ? "新建聊天选项卡" : "编辑聊天选项卡"}</h4>
        <button type="button" className="rounded bg-slate-700 px-2 py-0.5" onClick={onCancel}>
          取消
        </button>
      </header>
      <input
        className="rounded border border-slate-600 bg-slate-950 px-2 py-1 text-slate-100"
        placeholder="输入选项卡名称（1～16 字符）"
        value={draft.name}
        onChange={(event) => onChange({ ...draft, name: event.target.value })}
      />
      <div className="flex flex-wrap gap-x-3 gap-y-1">
        {chatChannelTable.map((channel) => (
          <label key={channel.id} className={`flex items-center gap-1 ${channel.deferredPhaseLabel ? "text-slate-500" : "text-slate-200"}`}>
            <input
              type="checkbox"
              disabled={channel.deferredPhaseLabel !== undefined}
              checked={draft.channels.includes(channel.id)}
              onChange={(event) => onChange({ ...draft, channels: toggled(draft.channels, channel.id, event.target.checked) })}
            />
            {channel.labelZh}
            {channel.deferredPhaseLabel && `(${channel.deferredPhaseLabel})`}
          </label>
        ))}
      </div>
      {error !== undefined && (
        <p role="alert" className="text-rose-300">
          {error}
        </p>
      )}
      <button type="button" className="self-start rounded bg-sky-700 px-3 py-1 text-white" onClick={onSave}>
        保存选项卡
      </button>
    </section>
  );
}
