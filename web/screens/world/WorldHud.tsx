/** The HUD over the world: quick toggles, the encounter card, the chat and the touch controls. */
import { useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";
import type { ConnectionStatus } from "../../net/worldSession";
import { mapDescriptorOf } from "../../data/displayName";
import type { StringPack } from "../../data/stringPack";
import type { Direction } from "../../overworld/inputManager";
import type { ShinyCounter } from "../../protocol/account";
import type { AccountRole } from "../../protocol/enums";
import type { ChatChannel } from "../../protocol/chat";
import type { ChatSettings, ClientSettings, OnScreenControlsMode, QolPrefs } from "../../settings/clientSettings";
import type { FeedItem } from "../chat/chatFeed";
import { ChatPanel } from "../chat/ChatPanel";
import { EncounterCard } from "./EncounterCard";
import { summarizeMapEncounters } from "./encounterSummary";
import { OnScreenControls } from "./OnScreenControls";
import { PixelIcon, type HudIconKind } from "../../ui/PixelIcon";
import { isTouchDevice } from "./touchDevice";
import type { WhisperTargetRequest } from "../chat/useChatFeed";
import type { ChatDraftState } from "../chat/useChatDraft";

export interface WorldHudProps {
  mapId: string;
  localCharacterId: string;
  accountRole: AccountRole;
  allowRunningOnMap: boolean;
  shinyCounter: ShinyCounter | undefined;
  nativeRuntime: boolean;
  cacheReady: boolean;
  feedItems: readonly FeedItem[];
  qolPrefs: QolPrefs;
  chatSettings: ChatSettings;
  mobileSettings: ClientSettings["mobile"];
  hudOpacity?: number;
  /** a change to a value above 0 opens the string-pack editor */
  stringPackModalOpenExternalSeq: number;
  whisperTargetRequest: WhisperTargetRequest | undefined;
  connectionStatus: ConnectionStatus;
  /** the key that last played the chat's keyword cue */
  lastCuedKey: RefObject<string | undefined>;
  /** the chat composer's draft, kept across world entries */
  chatDraft?: ChatDraftState;
  customStringPack: StringPack | undefined;
  virtualRunHeld: boolean;
  /** the string-pack editor, mounted with the HUD so its draft lasts, and drawn while `open` */
  renderStringPackEditor?(open: boolean, onClose: () => void): ReactNode;
  onUpdateQolPrefs(partial: Partial<QolPrefs>): void;
  onUpdateChatSettings(partial: Partial<ChatSettings>): void;
  onOpenSettings(): void;
  onSendChatOrGm(channel: ChatChannel, content: string, targetCharacterName?: string): void;
  onVirtualDirectionChange(direction: Direction | null): void;
  onToggleVirtualRun(): void;
  onTriggerVirtualActionA(): void;
}

const nextControlsMode: ReadonlyMap<OnScreenControlsMode, OnScreenControlsMode> = new Map([
  ["auto", "always"],
  ["always", "off"],
  ["off", "auto"],
]);
const controlsModeLabels: ReadonlyMap<OnScreenControlsMode, string> = new Map([
  ["auto", "自动"],
  ["always", "常显"],
  ["off", "隐藏"],
]);

const onOff = (on: boolean): string => (on ? "ON" : "OFF");

function HudButton(props: { icon: HudIconKind; title?: string; active?: boolean; onClick(): void; children: ReactNode }) {
  return (
    <button
      type="button"
      title={props.title}
      className={`flex items-center gap-1 rounded px-2 py-1 ${props.active ? "bg-sky-800 text-sky-50" : "bg-slate-800 text-slate-200 hover:bg-slate-700"}`}
      onClick={props.onClick}
    >
      <PixelIcon kind={props.icon} size={14} />
      {props.children}
    </button>
  );
}

function ShinyCounterBox({ counter }: { counter: ShinyCounter | undefined }) {
  return (
    <span className="rounded bg-slate-950 px-2 py-1 font-mono text-xs text-amber-200">
      {`当前间隔:${counter?.encountersSinceLastShiny ?? 0} | 总遭遇: ${counter?.totalWildEncounters ?? 0} | 累计闪光:${counter?.totalShinyEncounters ?? 0}`}
    </span>
  );
}

/** Opens on its own button, and whenever the root's request counter moves to a value above 0. */
function useStringPackEditorOpen(externalSeq: number) {
  const [open, setOpen] = useState(false);
  const seenSeq = useRef(externalSeq);
  useEffect(() => {
    if (externalSeq === seenSeq.current) return;
    seenSeq.current = externalSeq;
    if (externalSeq > 0) setOpen(true);
  }, [externalSeq]);
  return [open, setOpen] as const;
}

export function WorldHud(props: WorldHudProps) {
  const { qolPrefs } = props;
  const [touchDevice] = useState(isTouchDevice);
  const [editorOpen, setEditorOpen] = useStringPackEditorOpen(props.stringPackModalOpenExternalSeq);
  const descriptor = mapDescriptorOf(props.mapId);
  const rows = useMemo(() => summarizeMapEncounters(descriptor), [descriptor]);
  const controlsMode = qolPrefs.virtualTouchControlsMode;
  const showControls = controlsMode === "always" || (controlsMode === "auto" && touchDevice);

  return (
    <div className="flex flex-col gap-2" style={{ opacity: props.hudOpacity ?? 1 }}>
      <div className="flex flex-wrap items-center justify-between gap-2 text-sm">
        <div className="flex flex-wrap items-center gap-2">
          <HudButton
            icon="shunnet"
            active={qolPrefs.showShinyCounterHud}
            onClick={() => props.onUpdateQolPrefs({ showShinyCounterHud: !qolPrefs.showShinyCounterHud })}
          >
            {`刷闪计数器 ${onOff(qolPrefs.showShinyCounterHud)}`}
          </HudButton>
          {qolPrefs.showShinyCounterHud && <ShinyCounterBox counter={props.shinyCounter} />}
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <HudButton
            icon="bolt"
            title="开启后与varnok中心mireth护士交互将跳过重复台词直接一键满血恢复，并加速战斗日志滚动"
            active={qolPrefs.fastTextSkipMirethDialogue}
            onClick={() => props.onUpdateQolPrefs({ fastTextSkipMirethDialogue: !qolPrefs.fastTextSkipMirethDialogue })}
          >
            {`极速文本/跳mireth台词 ${onOff(qolPrefs.fastTextSkipMirethDialogue)}`}
          </HudButton>
          <HudButton
            icon="encounter"
            active={qolPrefs.showEncounterRateCard}
            onClick={() => props.onUpdateQolPrefs({ showEncounterRateCard: !qolPrefs.showEncounterRateCard })}
          >
            {`本图野生掉率卡 (${rows.length})`}
          </HudButton>
          <HudButton icon="summary" active={editorOpen} onClick={() => setEditorOpen(!editorOpen)}>
            {`字串包 ${props.customStringPack ? `(${props.customStringPack.packName})` : "(原版标准)"}`}
          </HudButton>
          <HudButton
            icon="menu"
            onClick={() => props.onUpdateQolPrefs({ virtualTouchControlsMode: nextControlsMode.get(controlsMode) ?? "auto" })}
          >
            {`触屏按键:${controlsModeLabels.get(controlsMode) ?? controlsMode}`}
          </HudButton>
          <HudButton icon="settings" onClick={props.onOpenSettings}>
            设置
          </HudButton>
        </div>
      </div>
      {props.renderStringPackEditor?.(editorOpen, () => setEditorOpen(false))}
      {qolPrefs.showEncounterRateCard && (
        <EncounterCard {...props} descriptor={descriptor} rows={rows} />
      )}
      <ChatPanel {...props} />
      {showControls && (
        <>
          <OnScreenControls {...props} mobile={props.mobileSettings} />
          {/* room to scroll the page's end clear of the fixed controls */}
          <div aria-hidden className="h-40" />
        </>
      )}
    </div>
  );
}
