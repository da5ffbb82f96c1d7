/** The client's own settings and its four quick toggles, as stored in local storage. */
import { z } from "zod";
import { ChatChannel } from "../protocol/chat";
import { enumeration, num, onFirstUse, record, text, type EnumValue, type RecordOf } from "../protocol/receipt";
import {
  readLocalRecord,
  removeLocalRecord,
  schemaRecord,
  writeLocalRecord,
  type WriteOutcome,
} from "./localRecord";

export const uiScaleChoices = [0.85, 1, 1.15, 1.25] as const;

export const OnScreenControlsMode = enumeration(["auto", "always", "off"]);
export type OnScreenControlsMode = EnumValue<typeof OnScreenControlsMode>;

export const TextSpeed = enumeration(["normal", "fast"]);
export type TextSpeed = EnumValue<typeof TextSpeed>;

export const ThemeTone = enumeration(["slate_night", "velmora_classic", "high_contrast"]);
export type ThemeTone = EnumValue<typeof ThemeTone>;

/** A tab of the chat panel made by the user; its id is "custom-" and the creation time in epoch ms. */
export const customChatTabSchema = onFirstUse(() => record({
  id: text({ min: 1, max: 32 }),
  name: text({ min: 1, max: 16 }),
  channels: z.array(ChatChannel.schema).min(1).max(11),
}));
export type CustomChatTab = RecordOf<typeof customChatTabSchema>;

const bool = (fallback: boolean) => z.boolean().default(fallback);

const videoSchema = onFirstUse(() => record({
  uiScale: z.literal(uiScaleChoices, { error: "uiScale must be one of 0.85, 1, 1.15, 1.25" }).default(1),
  fullscreen: bool(false),
  showFpsCounter: bool(false),
  battleBackgroundEnabled: bool(true),
}));

const soundSchema = onFirstUse(() => record({
  masterVolume: num({ min: 0, max: 1 }).default(0.75),
  sfxVolume: num({ min: 0, max: 1 }).default(0.7),
  muteOnUnfocus: bool(true),
}));

const mobileSchema = onFirstUse(() => record({
  showOnScreenControls: OnScreenControlsMode.schema.default("auto"),
  dpadScale: num({ min: 0.8, max: 1.4 }).default(1),
  dpadDeadzoneRadius: num({ min: 0.1, max: 0.4 }).default(0.2),
  dpadStickyStrength: num({ min: 0, max: 1 }).default(0.35),
  abScale: num({ min: 0.8, max: 1.4 }).default(1),
  abReversed: bool(false),
  hotbarVertical: bool(false),
  hotbarSwapParty: bool(false),
  notchSafeArea: bool(true),
}));

const gameplaySchema = onFirstUse(() => record({
  textSpeed: TextSpeed.schema.default("normal"),
  fastTextSkipMirethDialogue: bool(false),
  autoSprint: bool(true),
  showDamagePercentageLevel: z.literal([0, 1, 2]).default(1),
  fastBattleReplay: bool(false),
  alwaysShowBattleInfo: bool(false),
  showShinyCounterHud: bool(true),
  showEncounterRateCard: bool(false),
}));

const languageSchema = onFirstUse(() => record({
  locale: z.literal("zh-Hans").default("zh-Hans"),
}));

const chatSchema = onFirstUse(() => record({
  showTimestamps: bool(true),
  showChannelPrefix: bool(true),
  showChatBubbles: bool(true),
  chatOpacity: num({ min: 0.3, max: 1 }).default(0.9),
  wordPingKeywords: z.array(text({ min: 1, max: 32 })).max(24).default(() => []),
  dndEnabled: bool(false),
  dndAutoReply: text({ max: 120 }).default("当前忙碌中，稍后回复。"),
  customTabs: z.array(customChatTabSchema).max(8).default(() => []),
}));

const interfaceSchema = onFirstUse(() => record({
  hideGui: bool(false),
  hudOpacity: num({ min: 0.4, max: 1 }).default(1),
  showSelfName: bool(true),
  themeTone: ThemeTone.schema.default("slate_night"),
}));

/** Every group and field; a missing one takes its default, keys it does not define are dropped. */
export const clientSettingsSchema = onFirstUse(() => record({
  version: z.literal(1).default(1),
  video: videoSchema.prefault({}),
  sound: soundSchema.prefault({}),
  mobile: mobileSchema.prefault({}),
  gameplay: gameplaySchema.prefault({}),
  language: languageSchema.prefault({}),
  chat: chatSchema.prefault({}),
  interface: interfaceSchema.prefault({}),
}));
export type ClientSettings = RecordOf<typeof clientSettingsSchema>;
export type ChatSettings = ClientSettings["chat"];

export function defaultSettings(): ClientSettings {
  return clientSettingsSchema.parse({});
}

/** The four toggles the HUD flips directly. */
export const qolPrefsSchema = onFirstUse(() => record({
  fastTextSkipMirethDialogue: bool(false),
  showShinyCounterHud: bool(true),
  showEncounterRateCard: bool(false),
  virtualTouchControlsMode: OnScreenControlsMode.schema.default("auto"),
}));
export type QolPrefs = RecordOf<typeof qolPrefsSchema>;

export function toQolPrefs(settings: ClientSettings): QolPrefs {
  const { fastTextSkipMirethDialogue, showShinyCounterHud, showEncounterRateCard } = settings.gameplay;
  return {
    fastTextSkipMirethDialogue,
    showShinyCounterHud,
    showEncounterRateCard,
    virtualTouchControlsMode: settings.mobile.showOnScreenControls,
  };
}

/** The base with the quick toggles of a stored value; the base itself when the value does not validate. */
export function mergeQolPrefs(value: unknown, base: ClientSettings = defaultSettings()): ClientSettings {
  const prefs = qolPrefs.accept(value);
  if (prefs === undefined) return base;
  return {
    ...base,
    gameplay: {
      ...base.gameplay,
      fastTextSkipMirethDialogue: prefs.fastTextSkipMirethDialogue,
      showShinyCounterHud: prefs.showShinyCounterHud,
      showEncounterRateCard: prefs.showEncounterRateCard,
      textSpeed: prefs.fastTextSkipMirethDialogue ? "fast" : base.gameplay.textSpeed,
    },
    mobile: { ...base.mobile, showOnScreenControls: prefs.virtualTouchControlsMode },
  };
}

/** Full screen and interface scale are saved only after the user confirms the new picture. */
export function needsVideoConfirm(before: ClientSettings, after: ClientSettings): boolean {
  return before.video.fullscreen !== after.video.fullscreen || before.video.uiScale !== after.video.uiScale;
}

// ---------------------------------------------------------------- storage

export const settingsStorageKey = "game-varnok:settings:v1";
export const qolPrefsStorageKey = "game-varnok:qol-prefs:v1";

const storedSettings = schemaRecord(settingsStorageKey, clientSettingsSchema);
const qolPrefs = schemaRecord(qolPrefsStorageKey, qolPrefsSchema);

/**
 * The stored settings; else the defaults with the stored quick toggles; else the defaults. Text
 * that is not JSON under the settings key gives the defaults at once; JSON that does not validate
 * falls through to the quick toggles.
 */
export function loadSettings(): ClientSettings {
  if (typeof window === "undefined") return defaultSettings();
  const settings = readLocalRecord(storedSettings);
  if (settings.status === "valid") return settings.value;
  if (settings.status === "unreadable") return defaultSettings();
  const qol = readLocalRecord(qolPrefs);
  return qol.status === "valid" ? mergeQolPrefs(qol.value) : defaultSettings();
}

/** Writes the settings, then their quick toggles; a record that does not validate writes nothing. */
export function saveSettings(settings: ClientSettings): WriteOutcome<ClientSettings> {
  const written = writeLocalRecord(storedSettings, settings);
  if (!written.ok || !written.stored) return written;
  const toggles = writeLocalRecord(qolPrefs, toQolPrefs(written.value));
  return toggles.ok ? written : toggles;
}

export function clearSettings(): void {
  removeLocalRecord(storedSettings);
  removeLocalRecord(qolPrefs);
}
