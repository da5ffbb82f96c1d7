/** The chat panel of the HUD: tabs, the filtered feed, the tab editor and the send row. */
import { useEffect, useMemo, useRef, useState, type RefObject } from "react";
import type { ConnectionStatus } from "../../net/worldSession";
import { audioManager } from "../../overworld/audioManager";
import type { AccountRole } from "../../protocol/enums";
import type { ChatChannel } from "../../protocol/chat";
import { gmCommandVerbs } from "../../protocol/gm";
import type { ChatSettings, CustomChatTab } from "../../settings/clientSettings";
import { defaultChatTabs, firstSendableChannel } from "./chatChannels";
import { keywordCueKey, pingKeywords, visibleFeedItems, type FeedItem } from "./chatFeed";
import { saveCustomTab, type TabDraft } from "./chatTabs";
import { ChatComposer, type ChatDraft } from "./ChatComposer";
import { emptyChatDraft, type ChatDraftState } from "./useChatDraft";
import { ChatLine } from "./ChatLine";
import { ChatTabEditor } from "./ChatTabEditor";
import { PixelIcon } from "../../ui/PixelIcon";
import type { WhisperTargetRequest } from "./useChatFeed";

export interface ChatPanelProps {
  feedItems: readonly FeedItem[];
  chatSettings: ChatSettings;
  accountRole: AccountRole;
  localCharacterId: string;
  mapId: string;
  whisperTargetRequest: WhisperTargetRequest | undefined;
  /** sending waits for "connected": the room would queue only ten and drop the oldest */
  connectionStatus: ConnectionStatus;
  /** the key that last played the keyword cue; kept by the owner, so a remount does not cue it again */
  lastCuedKey: RefObject<string | undefined>;
  /** the draft kept by the page across world entries; without it the panel keeps its own */
  chatDraft?: ChatDraftState;
  onUpdateChatSettings(partial: Partial<ChatSettings>): void;
  onSendChatOrGm(channel: ChatChannel, content: string, targetCharacterName?: string): void;
}

interface EditorState {
  draft: TabDraft;
  error: string | undefined;
}

function emptyFeedText(role: AccountRole): string {
  const gm = role === "gm" ? `，或输入 ${gmCommandVerbs.values.join(" / ")} 执行 GM 指令` : "";
  return `当前页签暂无聊天消息。可在下方切换 11 频道发言${gm}。`;
}

const tabButton = (active: boolean) =>
  `rounded px-2 py-0.5 ${active ? "bg-sky-700 text-white" : "bg-slate-800 text-slate-200 hover:bg-slate-700"}`;

/** Plays the "ping" cue when a change of the feed brings a newest message with a keyword, once per message. */
function useKeywordCue(
  feedItems: readonly FeedItem[],
  keywords: readonly string[],
  localCharacterId: string,
  lastCued: RefObject<string | undefined>,
) {
  const latest = useRef({ keywords, localCharacterId });
  latest.current = { keywords, localCharacterId };
  useEffect(() => {
    const key = keywordCueKey(feedItems, latest.current.keywords, lastCued.current, latest.current.localCharacterId);
    if (key === undefined) return;
    lastCued.current = key;
    audioManager.playUiCue("ping");
  }, [feedItems]);
}

export function ChatPanel(props: ChatPanelProps) {
  const { chatSettings, whisperTargetRequest } = props;
  const customTabs = chatSettings.customTabs;
  const [activeTab, setActiveTab] = useState("global");
  const ownDraft = useState<ChatDraft>(emptyChatDraft);
  const [draft, setDraft] = props.chatDraft ?? ownDraft;
  const [collapsed, setCollapsed] = useState(false);
  const [editor, setEditor] = useState<EditorState | undefined>(undefined);
  const list = useRef<HTMLOListElement>(null);
  const keywords = useMemo(() => pingKeywords(chatSettings.wordPingKeywords), [chatSettings.wordPingKeywords]);
  const visible = useMemo(
    () => visibleFeedItems(props.feedItems, activeTab, customTabs),
    [props.feedItems, activeTab, customTabs],
  );

  useKeywordCue(props.feedItems, keywords, props.localCharacterId, props.lastCuedKey);

  // Keyed on the newest line, not the count: once the feed is capped every arrival keeps the count.
  const newestKey = visible.at(-1)?.key;
  useEffect(() => {
    if (!collapsed && list.current) list.current.scrollTop = list.current.scrollHeight;
  }, [newestKey, collapsed]);

  // A request that was already there when the panel mounted is an old one.
  const answeredWhisper = useRef(whisperTargetRequest?.seq ?? 0);
  useEffect(() => {
    if (whisperTargetRequest === undefined || whisperTargetRequest.seq === answeredWhisper.current) return;
    answeredWhisper.current = whisperTargetRequest.seq;
    setActiveTab("whispers");
    setDraft((current) => ({ ...current, sendChannel: "whisper", whisperTarget: whisperTargetRequest.playerName }));
    setCollapsed(false);
  }, [whisperTargetRequest]);

  const selectTab = (id: string, sendChannel: ChatChannel | undefined) => {
    setActiveTab(id);
    if (sendChannel !== undefined) setDraft((current) => ({ ...current, sendChannel }));
  };
  const saveTabs = (tabs: CustomChatTab[]) => props.onUpdateChatSettings({ customTabs: tabs });
  const saveEditor = () => {
    if (editor === undefined) return;
    const result = saveCustomTab(customTabs, editor.draft, Date.now());
    if (!result.ok) {
      setEditor({ ...editor, error: result.message });
      return;
    }
    saveTabs(result.tabs);
    setActiveTab(result.saved.id);
    setEditor(undefined);
  };
  const deleteTab = (id: string) => {
    saveTabs(customTabs.filter((tab) => tab.id !== id));
    if (activeTab === id) setActiveTab("global");
  };
  const openEditor = (tabDraft: TabDraft) => setEditor({ draft: tabDraft, error: undefined });

  return (
    <section
      aria-label="聊天"
      className="flex flex-col gap-2 rounded-lg border border-slate-700 bg-slate-900 p-2 text-sm"
      style={{ opacity: chatSettings.chatOpacity }}
    >
      <header className="flex flex-wrap items-center gap-1">
        {defaultChatTabs.map((tab) => (
          <button key={tab.id} type="button" className={tabButton(activeTab === tab.id)} onClick={() => selectTab(tab.id, tab.defaultSendChannel)}>
            {tab.labelZh}
          </button>
        ))}
        {customTabs.map((tab) => (
          <span key={tab.id} className="flex items-center">
            <button type="button" className={tabButton(activeTab === tab.id)} onClick={() => selectTab(tab.id, firstSendableChannel(tab))}>
              {tab.name}
            </button>
            <button
              type="button"
              title="编辑选项卡"
              className="px-1 text-slate-300"
              onClick={() => openEditor({ editingId: tab.id, name: tab.name, channels: tab.channels })}
            >
              ✎
            </button>
            <button type="button" title="删除选项卡" className="px-1 text-rose-300" onClick={() => deleteTab(tab.id)}>
              ×
            </button>
          </span>
        ))}
        <button
          type="button"
          title="新建自定义聊天选项卡"
          className="rounded border border-dashed border-slate-500 px-2 py-0.5 text-slate-200"
          onClick={() => openEditor({ editingId: undefined, name: "", channels: ["normal", "global"] })}
        >
          + 选项卡
        </button>
        <span className="ml-auto flex items-center gap-1">
          <button
            type="button"
            className={`rounded px-2 py-0.5 ${chatSettings.dndEnabled ? "bg-amber-700 text-white" : "bg-slate-800 text-slate-200"}`}
            onClick={() => props.onUpdateChatSettings({ dndEnabled: !chatSettings.dndEnabled })}
          >
            {chatSettings.dndEnabled ? "勿扰 ON" : "勿扰 OFF"}
          </button>
          {props.accountRole === "gm" && (
            <span className="flex items-center gap-1 rounded bg-red-700 px-1.5 text-xs text-white">
              <PixelIcon kind="shield" size={12} />
              GM
            </span>
          )}
          <button type="button" className="rounded bg-slate-800 px-2 py-0.5 text-slate-200" onClick={() => setCollapsed(!collapsed)}>
            {collapsed ? "展开" : "收起"}
          </button>
        </span>
      </header>
      {editor !== undefined && (
        <ChatTabEditor
          draft={editor.draft}
          error={editor.error}
          onChange={(tabDraft) => setEditor({ ...editor, draft: tabDraft })}
          onSave={saveEditor}
          onCancel={() => setEditor(undefined)}
        />
      )}
      {!collapsed && (
        <ol ref={list} aria-label="聊天消息" className="flex h-40 flex-col gap-0.5 overflow-y-auto pr-1">
          {visible.length === 0 ? (
            <li className="text-slate-400">{emptyFeedText(props.accountRole)}</li>
          ) : (
            visible.map((item) => <ChatLine key={item.key} item={item} settings={chatSettings} keywords={keywords} />)
          )}
        </ol>
      )}
      <ChatComposer
        draft={draft}
        accountRole={props.accountRole}
        connectionStatus={props.connectionStatus}
        onChange={setDraft}
        onSend={props.onSendChatOrGm}
      />
    </section>
  );
}
