// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { fullStorage, refusingStorage, useMemoryLocalStorage } from "../../tests/web/support/memoryStorage";
import { validate } from "../protocol/receipt";
import {
  clearSettings,
  clientSettingsSchema,
  defaultSettings,
  loadSettings,
  mergeQolPrefs,
  needsVideoConfirm,
  qolPrefsStorageKey,
  saveSettings,
  settingsStorageKey,
  toQolPrefs,
  type ClientSettings,
} from "./clientSettings";

function violation(value: unknown) {
  const result = validate(clientSettingsSchema, value);
  return result.ok ? undefined : result.violations[0];
}

const group = (name: string, fields: Record<string, unknown>) => ({ [name]: fields });

describe("ClientSettings", () => {
  it("fills every default, fields in table order", () => {
    const settings = defaultSettings();
    expect(Object.keys(settings)).toEqual(["version", "video", "sound", "mobile", "gameplay", "language", "chat", "interface"]);
    expect(settings).toEqual({
      version: 1,
      video: { uiScale: 1, fullscreen: false, showFpsCounter: false, battleBackgroundEnabled: true },
      sound: { masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: true },
      mobile: {
        showOnScreenControls: "auto",
        dpadScale: 1,
        dpadDeadzoneRadius: 0.2,
        dpadStickyStrength: 0.35,
        abScale: 1,
        abReversed: false,
        hotbarVertical: false,
        hotbarSwapParty: false,
        notchSafeArea: true,
      },
      gameplay: {
        textSpeed: "normal",
        fastTextSkipMirethDialogue: false,
        autoSprint: true,
        showDamagePercentageLevel: 1,
        fastBattleReplay: false,
        alwaysShowBattleInfo: false,
        showShinyCounterHud: true,
        showEncounterRateCard: false,
      },
      language: { locale: "zh-Hans" },
      chat: {
        showTimestamps: true,
        showChannelPrefix: true,
        showChatBubbles: true,
        chatOpacity: 0.9,
        wordPingKeywords: [],
        dndEnabled: false,
        dndAutoReply: "当前忙碌中，稍后回复。",
        customTabs: [],
      },
      interface: { hideGui: false, hudOpacity: 1, showSelfName: true, themeTone: "slate_night" },
    });
  });

  it("gives a fresh record each time", () => {
    const first = defaultSettings();
    first.chat.wordPingKeywords.push("x");
    expect(defaultSettings().chat.wordPingKeywords).toEqual([]);
  });

  it.each([
    ["sound", "masterVolume", 0, 1],
    ["sound", "sfxVolume", 0, 1],
    ["mobile", "dpadScale", 0.8, 1.4],
    ["mobile", "dpadDeadzoneRadius", 0.1, 0.4],
    ["mobile", "dpadStickyStrength", 0, 1],
    ["mobile", "abScale", 0.8, 1.4],
    ["chat", "chatOpacity", 0.3, 1],
    ["interface", "hudOpacity", 0.4, 1],
  ])("bounds %s.%s to %d..%d", (name, field, min, max) => {
    expect(violation(group(name, { [field]: min }))).toBeUndefined();
    expect(violation(group(name, { [field]: max }))).toBeUndefined();
    expect(violation(group(name, { [field]: min - 0.01 }))).toEqual({
      path: `${name}.${field}`,
      message: `Too small: expected number to be >=${min}`,
    });
    expect(violation(group(name, { [field]: max + 0.01 }))).toEqual({
      path: `${name}.${field}`,
      message: `Too big: expected number to be <=${max}`,
    });
  });

  it.each([
    ["an interface scale of 2", { video: { uiScale: 2 } }, "video.uiScale", "uiScale must be one of 0.85, 1, 1.15, 1.25"],
    ["an interface scale as text", { video: { uiScale: "1" } }, "video.uiScale", "uiScale must be one of 0.85, 1, 1.15, 1.25"],
    ["version 2", { version: 2 }, "version", "Invalid input: expected 1"],
    ["a damage level of 1.5", { gameplay: { showDamagePercentageLevel: 1.5 } }, "gameplay.showDamagePercentageLevel", "Invalid option: expected one of 0|1|2"],
    ["a locale other than zh-Hans", { language: { locale: "en" } }, "language.locale", 'Invalid input: expected "zh-Hans"'],
    ["an unknown control mode", { mobile: { showOnScreenControls: "never" } }, "mobile.showOnScreenControls", 'Invalid option: expected one of "auto"|"always"|"off"'],
    ["an unknown text speed", { gameplay: { textSpeed: "slow" } }, "gameplay.textSpeed", 'Invalid option: expected one of "normal"|"fast"'],
    ["an unknown theme", { interface: { themeTone: "dark" } }, "interface.themeTone", 'Invalid option: expected one of "slate_night"|"velmora_classic"|"high_contrast"'],
    ["a flag as text", { video: { fullscreen: "yes" } }, "video.fullscreen", "Invalid input: expected boolean, received string"],
    ["a null group", { sound: null }, "sound", "Invalid input: expected object, received null"],
    ["25 keywords", { chat: { wordPingKeywords: Array(25).fill("k") } }, "chat.wordPingKeywords", "Too big: expected array to have <=24 items"],
    ["an empty keyword", { chat: { wordPingKeywords: [""] } }, "chat.wordPingKeywords.0", "Too small: expected string to have >=1 characters"],
    ["a keyword of 33 characters", { chat: { wordPingKeywords: ["k".repeat(33)] } }, "chat.wordPingKeywords.0", "Too big: expected string to have <=32 characters"],
    ["an auto reply of 121 characters", { chat: { dndAutoReply: "忙".repeat(121) } }, "chat.dndAutoReply", "Too big: expected string to have <=120 characters"],
    ["nine custom tabs", { chat: { customTabs: Array(9).fill({ id: "custom-1", name: "队", channels: ["team"] }) } }, "chat.customTabs", "Too big: expected array to have <=8 items"],
    ["a tab without channels", { chat: { customTabs: [{ id: "custom-1", name: "队", channels: [] }] } }, "chat.customTabs.0.channels", "Too small: expected array to have >=1 items"],
    ["a tab name of 17 characters", { chat: { customTabs: [{ id: "custom-1", name: "n".repeat(17), channels: ["team"] }] } }, "chat.customTabs.0.name", "Too big: expected string to have <=16 characters"],
  ])("refuses %s", (_, value, path, message) => {
    expect(violation(value)).toEqual({ path, message });
  });

  it("accepts the limits of the lists and drops keys it does not define", () => {
    const result = validate(clientSettingsSchema, {
      video: { uiScale: 0.85, vsync: true },
      chat: {
        wordPingKeywords: Array(24).fill("k".repeat(32)),
        dndAutoReply: "",
        customTabs: Array(8).fill({ id: "custom-1700000000000", name: "n".repeat(16), channels: ["team", "guild"] }),
      },
      extra: 1,
    });
    expect(result.ok).toBe(true);
    expect(result.ok && result.value.video).toEqual({ ...defaultSettings().video, uiScale: 0.85 });
    expect(result.ok && "extra" in result.value).toBe(false);
  });
});

describe("quick toggles", () => {
  it("are taken from the gameplay and mobile groups", () => {
    const settings = defaultSettings();
    settings.gameplay.fastTextSkipMirethDialogue = true;
    settings.mobile.showOnScreenControls = "off";
    expect(toQolPrefs(settings)).toEqual({
      fastTextSkipMirethDialogue: true,
      showShinyCounterHud: true,
      showEncounterRateCard: false,
      virtualTouchControlsMode: "off",
    });
  });

  it.each<[string, unknown, Partial<ClientSettings["gameplay"]>, string]>([
    ["fast text on", { fastTextSkipMirethDialogue: true }, { fastTextSkipMirethDialogue: true, textSpeed: "fast" }, "auto"],
    ["fast text off keeps the base's speed", { fastTextSkipMirethDialogue: false }, { textSpeed: "fast" }, "auto"],
    [
      "every toggle",
      { showShinyCounterHud: false, showEncounterRateCard: true, virtualTouchControlsMode: "always" },
      { showShinyCounterHud: false, showEncounterRateCard: true, textSpeed: "fast" },
      "always",
    ],
    ["missing toggles take their defaults", {}, { fastTextSkipMirethDialogue: false, showShinyCounterHud: true, textSpeed: "fast" }, "auto"],
  ])("merge: %s", (_, value, gameplay, controls) => {
    const base = defaultSettings();
    base.gameplay.textSpeed = "fast";
    base.gameplay.showShinyCounterHud = false;
    base.mobile.showOnScreenControls = "off";
    const merged = mergeQolPrefs(value, base);
    expect(merged.gameplay).toMatchObject(gameplay);
    expect(merged.mobile.showOnScreenControls).toBe(controls);
    expect(merged.video).toEqual(base.video);
  });

  it.each([["null", null], ["a list", []], ["a bad mode", { virtualTouchControlsMode: "sometimes" }], ["a flag as text", { showShinyCounterHud: "no" }]])(
    "merge of %s gives the base unchanged",
    (_, value) => {
      const base = defaultSettings();
      base.interface.hideGui = true;
      expect(mergeQolPrefs(value, base)).toBe(base);
      expect(mergeQolPrefs(value)).toEqual(defaultSettings());
    },
  );
});

describe("needsVideoConfirm", () => {
  it.each<[string, Partial<ClientSettings["video"]>, boolean]>([
    ["full screen", { fullscreen: true }, true],
    ["the scale", { uiScale: 1.25 }, true],
    ["the frame-rate badge", { showFpsCounter: true }, false],
  ])("is %s -> %s", (_, change, expected) => {
    const before = defaultSettings();
    const after = { ...before, video: { ...before.video, ...change } };
    expect(needsVideoConfirm(before, after)).toBe(expected);
    expect(needsVideoConfirm(before, { ...before, chat: { ...before.chat, chatOpacity: 0.5 } })).toBe(false);
  });
});

describe("stored settings", () => {
  const storage = useMemoryLocalStorage();

  const fastQol = '{"fastTextSkipMirethDialogue":true,"virtualTouchControlsMode":"off"}';
  const withFastText = (): ClientSettings => {
    const settings = defaultSettings();
    settings.gameplay.fastTextSkipMirethDialogue = true;
    settings.gameplay.textSpeed = "fast";
    settings.mobile.showOnScreenControls = "off";
    return settings;
  };
  const scaled = (): ClientSettings => ({ ...defaultSettings(), video: { ...defaultSettings().video, uiScale: 1.15 } });

  it.each<[string, string | null, string | null, () => ClientSettings]>([
    ["nothing stored", null, null, defaultSettings],
    ["a partial record", '{"video":{"uiScale":1.15}}', fastQol, scaled],
    ["only the quick toggles", null, fastQol, withFastText],
    ["settings that do not validate, then the quick toggles", '{"video":{"uiScale":2}}', fastQol, withFastText],
    ["foreign JSON under the settings key", '"dark mode"', fastQol, withFastText],
    ["settings that are not JSON (the toggles are not read)", "{video", fastQol, defaultSettings],
    ["settings that do not validate and no toggles", '{"video":{"uiScale":2}}', null, defaultSettings],
    ["toggles that are not JSON", null, "{fast", defaultSettings],
    ["foreign toggles", null, '{"virtualTouchControlsMode":"sometimes"}', defaultSettings],
  ])("load %s", (_, settingsText, qolText, expected) => {
    if (settingsText !== null) storage().setItem(settingsStorageKey, settingsText);
    if (qolText !== null) storage().setItem(qolPrefsStorageKey, qolText);
    expect(loadSettings()).toEqual(expected());
    expect(storage().getItem(settingsStorageKey)).toBe(settingsText);
  });

  it("load gives the defaults when the storage refuses or is missing", () => {
    vi.stubGlobal("localStorage", refusingStorage());
    expect(loadSettings()).toEqual(defaultSettings());
    vi.stubGlobal("localStorage", undefined);
    expect(loadSettings()).toEqual(defaultSettings());
  });

  it("saves the validated record and its quick toggles together, and clears both", () => {
    const settings = withFastText();
    expect(saveSettings(settings)).toEqual({ ok: true, stored: true, value: settings });
    expect(storage().getItem(settingsStorageKey)).toBe(JSON.stringify(settings));
    expect(JSON.parse(storage().getItem(qolPrefsStorageKey) ?? "")).toEqual(toQolPrefs(settings));
    expect(loadSettings()).toEqual(settings);
    storage().setItem("game-varnok:custom-string-pack:v1", "{}");
    clearSettings();
    expect([...storage().items.keys()]).toEqual(["game-varnok:custom-string-pack:v1"]);
  });

  it("writes nothing for a record that does not validate", () => {
    const settings = defaultSettings();
    settings.chat.customTabs = Array(9).fill({ id: "custom-1", name: "队", channels: ["team"] });
    expect(saveSettings(settings)).toEqual({ ok: false, reason: "invalid" });
    expect(storage().items.size).toBe(0);
  });

  it("reports a storage that refuses the write", () => {
    vi.stubGlobal("localStorage", fullStorage());
    expect(saveSettings(defaultSettings())).toMatchObject({ ok: false, reason: "refused" });
    vi.stubGlobal("localStorage", undefined);
    expect(saveSettings(defaultSettings())).toMatchObject({ ok: true, stored: false });
  });
});
