/**
 * The ten-tab settings dialog. It edits drafts of the settings and the key table that take effect
 * only on save; the social preferences and the reset act at once. It stays mounted on every
 * screen (rendering nothing while closed) so that a pending video countdown runs on.
 */
import { useEffect, useRef, useState } from "react";
import type { StringPack } from "../../data/stringPack";
import { audioManager } from "../../overworld/audioManager";
import {
  createPresetKeybindings,
  keybindPresets,
  validateKeybindingConfig,
  type KeybindActionId,
  type KeybindingConfig,
  type KeybindPresetId,
} from "../../overworld/keybindings";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import type { SocialPreferences } from "../../protocol/social";
import { defaultSettings, needsVideoConfirm, type ClientSettings } from "../../settings/clientSettings";
import { assignCapturedKey, clearLastKey, type CapturedKeyEvent, type CaptureTarget } from "./keybindingDraft";
import { keywordText, parseKeywordText } from "./keywordList";
import { PixelIcon } from "../../ui/PixelIcon";
import { PhaseBadge } from "./SettingsControls";
import { SettingsTabPane } from "./SettingsTabPanes";
import { settingsTabs, type SettingsTab, type SettingsTabId } from "./settingsTabs";
import { useVideoConfirm, type VideoRollback } from "./useVideoConfirm";
import { VideoConfirmDialog } from "./VideoConfirmDialog";

export type SoundSettingsGroup = ClientSettings["sound"];

export interface SettingsModalProps {
  open: boolean;
  /** in force */
  settings: ClientSettings;
  /** in force */
  keybindings: KeybindingConfig;
  nativeRuntime: boolean;
  cacheReady: boolean;
  serverHttpUrl: string;
  customStringPack?: StringPack;
  /** the tab shown at the first opening; "video" by default */
  initialTab?: SettingsTabId;
  /** a smaller card */
  forceCompactMobileLayout?: boolean;
  /** 15 by default */
  revertCountdownSeconds?: number;
  /** the character's, when known */
  socialPreferences?: SocialPreferences;
  /** the last key the input manager captured */
  capturedKeyEvent?: CapturedKeyEvent;
  captureCancelSeq: number;
  onApplySettings(settings: ClientSettings, keybindings: KeybindingConfig): void | Promise<void>;
  onPreviewAudioSettings(sound: SoundSettingsGroup): void;
  onOpenStringPackEditor(): void;
  onResetAllLocalCaches(): void;
  onCapturingKeybindChange(capturing: boolean): void;
  onUpdateSocialPreferences?(partial: Partial<SocialPreferences>): void;
  onClose(): void;
}

/** An information line; one that survives the reload of the drafts it causes is kept through it. */
interface Notice {
  readonly text: string;
  readonly keepThroughReload?: boolean;
}

const restoredNotice = "影像模式已还原至上次可用配置。";
const resetNotice = "已清空本机设置与键位 localStorage 缓存并重置默认值。";
const defaultsNotice = "已恢复全部默认草稿，点击「保存并应用」写入生效。";
const captureCancelledNotice = "已取消本次按键捕获。";

const presetLabel = (id: KeybindPresetId): string => keybindPresets.find((preset) => preset.id === id)?.labelZh ?? id;

export function SettingsModal(props: SettingsModalProps) {
  const { open, settings, keybindings } = props;
  const [tabId, setTabId] = useState<SettingsTabId>(props.initialTab ?? "video");
  const [draft, setDraft] = useState(settings);
  const [draftKeys, setDraftKeys] = useState(keybindings);
  const [keywords, setKeywords] = useState(() => keywordText(settings.chat.wordPingKeywords));
  const [captureTarget, setCaptureTarget] = useState<CaptureTarget>();
  const [error, setError] = useState<string>();
  const [notice, setNotice] = useState<Notice>();

  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });

  const loadDrafts = (nextSettings: ClientSettings, nextKeys: KeybindingConfig, nextKeywords: string) => {
    setDraft(nextSettings);
    setDraftKeys(nextKeys);
    setKeywords(nextKeywords);
  };

  const videoConfirm = useVideoConfirm((previous: VideoRollback) => {
    loadDrafts(previous.settings, previous.keybindings, keywordText(previous.settings.chat.wordPingKeywords));
    setNotice({ text: restoredNotice, keepThroughReload: true });
    return latest.current.onApplySettings(previous.settings, previous.keybindings);
  });

  // Drafts follow the values in force on opening and whenever those change while open.
  const wasOpen = useRef(false);
  useEffect(() => {
    const opening = open && !wasOpen.current;
    const closing = !open && wasOpen.current;
    wasOpen.current = open;
    setError(undefined);
    if (!open) {
      setCaptureTarget(undefined);
      setNotice(undefined);
      // however it closed (Escape through the root too), no unsaved sound preview stays audible
      if (closing) latest.current.onPreviewAudioSettings(settings.sound);
      return;
    }
    loadDrafts(settings, keybindings, keywordText(settings.chat.wordPingKeywords));
    setNotice((current) => (!opening && current?.keepThroughReload ? { text: current.text } : undefined));
  }, [open, settings, keybindings]);

  const capturing = open && captureTarget !== undefined;
  useEffect(() => {
    latest.current.onCapturingKeybindChange(capturing);
  }, [capturing]);

  const seenKeySeq = useRef(props.capturedKeyEvent?.seq);
  const captured = props.capturedKeyEvent;
  useEffect(() => {
    if (captured === undefined || captured.seq === seenKeySeq.current) return;
    seenKeySeq.current = captured.seq;
    if (captureTarget === undefined) return;
    const outcome = assignCapturedKey(draftKeys, captureTarget, captured.code);
    if (outcome.ok) {
      setDraftKeys(outcome.config);
      setError(undefined);
      setNotice({ text: outcome.message });
      audioManager.playUiCue("confirm");
    } else {
      setError(outcome.message);
      audioManager.playUiCue("error");
    }
    setCaptureTarget(undefined);
  }, [captured]); // only a new capture counts

  const seenCancelSeq = useRef(props.captureCancelSeq);
  useEffect(() => {
    if (props.captureCancelSeq === seenCancelSeq.current) return;
    seenCancelSeq.current = props.captureCancelSeq;
    if (captureTarget === undefined) return;
    setCaptureTarget(undefined);
    setError(undefined);
    setNotice({ text: captureCancelledNotice });
  }, [props.captureCancelSeq]); // only a new cancel counts

  if (!open) return null;

  const save = () => {
    const next: ClientSettings = { ...draft, chat: { ...draft.chat, wordPingKeywords: parseKeywordText(keywords) } };
    const check = validateKeybindingConfig(draftKeys);
    if (!check.ok) {
      setError(check.message);
      setTabId("control");
      audioManager.playUiCue("error");
      return;
    }
    setError(undefined);
    if (needsVideoConfirm(settings, next)) {
      videoConfirm.start({ settings, keybindings }, props.revertCountdownSeconds ?? 15);
      void props.onApplySettings(next, draftKeys);
      return;
    }
    void props.onApplySettings(next, draftKeys);
    audioManager.playUiCue("confirm");
    props.onClose();
  };

  const cancel = () => {
    props.onPreviewAudioSettings(settings.sound);
    setCaptureTarget(undefined);
    setError(undefined);
    props.onClose();
  };

  const restoreDefaults = () => {
    const defaults = defaultSettings();
    loadDrafts(defaults, createPresetKeybindings("varnmmo_classic"), "");
    props.onPreviewAudioSettings(defaults.sound);
    setError(undefined);
    setNotice({ text: defaultsNotice });
  };

  const keybindingEditor = {
    keybindings: draftKeys,
    captureTarget,
    onChoosePreset: (presetId: KeybindPresetId) => {
      setDraftKeys(createPresetKeybindings(presetId));
      setError(undefined);
      setNotice({ text: `已切换为「${presetLabel(presetId)}」（点击保存生效）` });
    },
    onStartCapture: setCaptureTarget,
    onClearKey: (actionId: KeybindActionId) => {
      setDraftKeys(clearLastKey(draftKeys, actionId));
      setError(undefined);
    },
  };

  const tab = settingsTabs.find((candidate) => candidate.id === tabId) as SettingsTab;
  const cardSize = props.forceCompactMobileLayout ? "max-w-3xl h-[90dvh]" : "max-w-5xl h-[min(40rem,94dvh)]";
  return (
    // a click beside the card keeps it open: a slider dragged past its edge would otherwise drop the drafts
    <ModalBackdrop className="settings-modal-backdrop z-[60] p-4" onDismiss={() => undefined}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="settings-modal-title"
        className={`settings-modal-card flex w-full flex-col overflow-hidden rounded-2xl border border-slate-700 bg-slate-950 text-slate-100 shadow-2xl ${cardSize}`}
      >
        <header className="flex items-center gap-3 border-b border-slate-800 px-5 py-3">
          <PixelIcon kind="settings" size={20} className="text-sky-300" />
          <h2 id="settings-modal-title" className="text-lg font-bold">
            设置（Varnmmo 同构 10 页签）
          </h2>
          <span className="rounded-full bg-slate-800 px-2.5 py-0.5 text-xs text-slate-300">
            草稿切换页签不丢失 · Esc / 取消关闭
          </span>
          <button
            type="button"
            aria-label="关闭设置面板"
            className="ml-auto inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm text-slate-300 hover:bg-slate-800"
            onClick={cancel}
          >
            <PixelIcon kind="close" size={16} />
            关闭
          </button>
        </header>
        <div className="flex min-h-0 flex-1">
          <nav aria-label="设置分类页签" className="settings-tab-nav w-40 shrink-0 space-y-1 overflow-y-auto border-r border-slate-800 p-2">
            {settingsTabs.map((candidate) => (
              <button
                key={candidate.id}
                type="button"
                aria-current={candidate.id === tabId ? "page" : undefined}
                className={`flex w-full items-center gap-2 rounded-md px-3 py-2 text-left text-sm ${
                  candidate.id === tabId ? "bg-sky-500/20 font-semibold text-sky-100" : "text-slate-300 hover:bg-slate-800"
                }`}
                onClick={() => setTabId(candidate.id)}
              >
                <PixelIcon kind={candidate.icon} size={16} />
                <span className="flex-1">{candidate.labelZh}</span>
                {candidate.availability === "deferred" && <PhaseBadge text="二期" />}
              </button>
            ))}
          </nav>
          <section aria-label={tab.labelZh} className="settings-scroll-pane min-w-0 flex-1 space-y-3 overflow-y-auto p-5">
            <div>
              <h3 className="text-base font-bold text-slate-50">{tab.labelZh}</h3>
              <p className="mt-0.5 text-xs text-slate-500">
                词条 #{tab.stringId} · 实时项即刻预览，影像模式改动触发 15 秒安全回滚确认
              </p>
            </div>
            {error !== undefined ? (
              <p role="alert" className="rounded-md border border-rose-800 bg-rose-950/70 px-3 py-2 text-sm text-rose-200">
                {error}
              </p>
            ) : (
              notice !== undefined && (
                <p role="status" className="rounded-md border border-emerald-800 bg-emerald-950/60 px-3 py-2 text-sm text-emerald-200">
                  {notice.text}
                </p>
              )
            )}
            <SettingsTabPane
              tab={tabId}
              draft={draft}
              onEdit={setDraft}
              onEditSound={(partial) => {
                const sound = { ...draft.sound, ...partial };
                setDraft({ ...draft, sound });
                props.onPreviewAudioSettings(sound);
              }}
              keybindingEditor={keybindingEditor}
              keywordText={keywords}
              onKeywordTextChange={setKeywords}
              nativeRuntime={props.nativeRuntime}
              cacheReady={props.cacheReady}
              serverHttpUrl={props.serverHttpUrl}
              customStringPack={props.customStringPack}
              socialPreferences={props.socialPreferences}
              onUpdateSocialPreferences={props.onUpdateSocialPreferences}
              onManageStringPack={() => {
                props.onClose();
                props.onOpenStringPackEditor();
              }}
              onResetAllLocalCaches={() => {
                setNotice({ text: resetNotice, keepThroughReload: true });
                props.onResetAllLocalCaches();
              }}
            />
          </section>
        </div>
        <footer className="settings-modal-footer flex items-center justify-end gap-2 border-t border-slate-800 px-5 py-3">
          <button
            type="button"
            className="mr-auto inline-flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-slate-300 hover:bg-slate-800"
            onClick={restoreDefaults}
          >
            <PixelIcon kind="reset" size={14} />
            恢复默认
          </button>
          <button type="button" className="rounded-md bg-slate-800 px-4 py-1.5 text-sm hover:bg-slate-700" onClick={cancel}>
            取消 (Cancel)
          </button>
          <button
            type="button"
            className="inline-flex items-center gap-1.5 rounded-md bg-sky-500 px-4 py-1.5 text-sm font-semibold text-slate-950 hover:bg-sky-400"
            onClick={save}
          >
            <PixelIcon kind="check" size={14} />
            保存并应用 (Save)
          </button>
        </footer>
      </div>
      {videoConfirm.remainingSeconds !== undefined && (
        <VideoConfirmDialog
          remainingSeconds={videoConfirm.remainingSeconds}
          onRevertNow={() => {
            videoConfirm.revertNow();
            audioManager.playUiCue("cancel");
          }}
          onKeep={() => {
            videoConfirm.keep();
            audioManager.playUiCue("confirm");
            props.onClose();
          }}
        />
      )}
    </ModalBackdrop>
  );
}
