/** What changing a setting does beyond storing it: the changes the root component carries out. */
import { clearKeybindings, createPresetKeybindings, type KeybindingConfig } from "../overworld/keybindings";
import {
  clearSettings,
  defaultSettings,
  type ChatSettings,
  type ClientSettings,
  type QolPrefs,
  type TextSpeed,
  type ThemeTone,
} from "./clientSettings";

/** The document root's font size for an interface scale, in whole percent. */
export function uiScaleFontSize(uiScale: number): string {
  return `${Math.round(uiScale * 100)}%`;
}

/** Sets the root font size; applying a scale of 1 restores the page's own size. */
export function applyUiScale(uiScale: number, root: HTMLElement = document.documentElement): void {
  root.style.fontSize = uiScaleFontSize(uiScale);
}

const themeClasses = new Map<ThemeTone, string>([
  ["velmora_classic", "client-theme-velmora"],
  ["high_contrast", "client-theme-high-contrast"],
]);

/** The page class of a theme tone; the default tone has none. */
export function themeClassName(tone: ThemeTone): string | undefined {
  return themeClasses.get(tone);
}

/** Fast text on means text speed "fast", off means "normal". */
export function withFastText(settings: ClientSettings, on: boolean): ClientSettings {
  return {
    ...settings,
    gameplay: { ...settings.gameplay, fastTextSkipMirethDialogue: on, textSpeed: on ? "fast" : "normal" },
  };
}

/** Choosing a text speed sets fast text to whether it is "fast". */
export function withTextSpeed(settings: ClientSettings, speed: TextSpeed): ClientSettings {
  return withFastText(settings, speed === "fast");
}

/** The HUD's quick toggles applied to the settings; a toggle the partial lacks keeps its value. */
export function withQolPrefs(settings: ClientSettings, partial: Partial<QolPrefs>): ClientSettings {
  const gameplay = settings.gameplay;
  const merged: ClientSettings = {
    ...settings,
    gameplay: {
      ...gameplay,
      showShinyCounterHud: partial.showShinyCounterHud ?? gameplay.showShinyCounterHud,
      showEncounterRateCard: partial.showEncounterRateCard ?? gameplay.showEncounterRateCard,
    },
    mobile: { ...settings.mobile, showOnScreenControls: partial.virtualTouchControlsMode ?? settings.mobile.showOnScreenControls },
  };
  return partial.fastTextSkipMirethDialogue === undefined ? merged : withFastText(merged, partial.fastTextSkipMirethDialogue);
}

/** What the session's do-not-disturb call takes. */
export interface ChatDnd {
  readonly enabled: boolean;
  readonly autoReply: string;
}

const dndOf = (chat: ChatSettings): ChatDnd => ({ enabled: chat.dndEnabled, autoReply: chat.dndAutoReply });

/** The chat panel's partial update; chatDnd is set when the partial touches do-not-disturb. */
export function withChatSettings(
  settings: ClientSettings,
  partial: Partial<ChatSettings>,
): { readonly settings: ClientSettings; readonly chatDnd?: ChatDnd } {
  const chat = { ...settings.chat, ...definedFields(partial) };
  const merged = { ...settings, chat };
  const touchesDnd = partial.dndEnabled !== undefined || partial.dndAutoReply !== undefined;
  return touchesDnd ? { settings: merged, chatDnd: dndOf(chat) } : { settings: merged };
}

function definedFields<T extends object>(partial: Partial<T>): Partial<T> {
  return Object.fromEntries(Object.entries(partial).filter(([, value]) => value !== undefined)) as Partial<T>;
}

/** What saving new settings over the ones in force asks of the shell and the session. */
export function changesOnApply(
  before: ClientSettings,
  after: ClientSettings,
): { readonly fullscreen?: boolean; readonly chatDnd?: ChatDnd } {
  const fullscreenChanged = before.video.fullscreen !== after.video.fullscreen;
  const dndChanged =
    before.chat.dndEnabled !== after.chat.dndEnabled || before.chat.dndAutoReply !== after.chat.dndAutoReply;
  return {
    ...(fullscreenChanged ? { fullscreen: after.video.fullscreen } : {}),
    ...(dndChanged ? { chatDnd: dndOf(after.chat) } : {}),
  };
}

/** Forgets the stored settings, quick toggles and keybindings (not the string pack, not the endpoint). */
export function resetLocalSettings(): { readonly settings: ClientSettings; readonly keybindings: KeybindingConfig } {
  clearSettings();
  clearKeybindings();
  return { settings: defaultSettings(), keybindings: createPresetKeybindings("varnmmo_classic") };
}
