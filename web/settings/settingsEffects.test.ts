// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { MemoryStorage } from "../../tests/web/support/memoryStorage";
import { createPresetKeybindings, keybindingsStorageKey } from "../overworld/keybindings";
import { defaultSettings, qolPrefsStorageKey, settingsStorageKey, type ClientSettings } from "./clientSettings";
import { customStringPackStorageKey } from "./customStringPack";
import {
  applyUiScale,
  changesOnApply,
  resetLocalSettings,
  themeClassName,
  uiScaleFontSize,
  withChatSettings,
  withFastText,
  withQolPrefs,
  withTextSpeed,
} from "./settingsEffects";

afterEach(() => {
  vi.unstubAllGlobals();
  document.documentElement.style.fontSize = "";
});

describe("interface scale and theme", () => {
  it.each([
    [0.85, "85%"],
    [1, "100%"],
    [1.15, "115%"],
    [1.25, "125%"],
  ])("scale %d sets the root font size to %s", (scale, size) => {
    expect(uiScaleFontSize(scale)).toBe(size);
    applyUiScale(scale);
    expect(document.documentElement.style.fontSize).toBe(size);
  });

  it.each([
    ["slate_night", undefined],
    ["velmora_classic", "client-theme-velmora"],
    ["high_contrast", "client-theme-high-contrast"],
  ] as const)("theme %s has the page class %s", (tone, className) => {
    expect(themeClassName(tone)).toBe(className);
  });
});

describe("fast text and text speed stay in step", () => {
  it.each([
    [true, "fast"],
    [false, "normal"],
  ] as const)("fast text %s gives speed %s", (on, speed) => {
    const settings = withFastText(defaultSettings(), on);
    expect(settings.gameplay).toMatchObject({ fastTextSkipMirethDialogue: on, textSpeed: speed });
    expect(withTextSpeed(defaultSettings(), speed).gameplay).toMatchObject({ fastTextSkipMirethDialogue: on, textSpeed: speed });
  });
});

describe("HUD quick toggles", () => {
  const base = (): ClientSettings => {
    const settings = withFastText(defaultSettings(), true);
    settings.mobile.showOnScreenControls = "always";
    return settings;
  };

  it("changes only the toggles the partial carries", () => {
    const settings = withQolPrefs(base(), { showEncounterRateCard: true });
    expect(settings.gameplay).toMatchObject({ showEncounterRateCard: true, showShinyCounterHud: true, fastTextSkipMirethDialogue: true, textSpeed: "fast" });
    expect(settings.mobile.showOnScreenControls).toBe("always");
  });

  it("moves text speed with fast text and the touch mode to the mobile group", () => {
    const settings = withQolPrefs(base(), { fastTextSkipMirethDialogue: false, virtualTouchControlsMode: "off", showShinyCounterHud: false });
    expect(settings.gameplay).toMatchObject({ fastTextSkipMirethDialogue: false, textSpeed: "normal", showShinyCounterHud: false });
    expect(settings.mobile.showOnScreenControls).toBe("off");
  });
});

describe("chat updates", () => {
  it("merges the partial and asks for do-not-disturb only when it touches it", () => {
    const opacity = withChatSettings(defaultSettings(), { chatOpacity: 0.5 });
    expect(opacity.settings.chat.chatOpacity).toBe(0.5);
    expect(opacity.chatDnd).toBeUndefined();
    const dnd = withChatSettings(defaultSettings(), { dndEnabled: true, dndAutoReply: undefined });
    expect(dnd.settings.chat.dndAutoReply).toBe("当前忙碌中，稍后回复。");
    expect(dnd.chatDnd).toEqual({ enabled: true, autoReply: "当前忙碌中，稍后回复。" });
  });
});

describe("changesOnApply", () => {
  it("names full screen and do-not-disturb only when they change", () => {
    const before = defaultSettings();
    expect(changesOnApply(before, defaultSettings())).toEqual({});
    const after = defaultSettings();
    after.video.fullscreen = true;
    after.chat.dndAutoReply = "稍后";
    expect(changesOnApply(before, after)).toEqual({ fullscreen: true, chatDnd: { enabled: false, autoReply: "稍后" } });
    expect(changesOnApply(after, before)).toEqual({ fullscreen: false, chatDnd: { enabled: false, autoReply: "当前忙碌中，稍后回复。" } });
  });
});

describe("resetLocalSettings", () => {
  it("forgets settings, toggles and keybindings but keeps the pack and the endpoint", () => {
    const storage = new MemoryStorage();
    vi.stubGlobal("localStorage", storage);
    const endpointKey = "game-varnok:server-endpoint-override:v1";
    for (const key of [settingsStorageKey, qolPrefsStorageKey, keybindingsStorageKey, customStringPackStorageKey, endpointKey]) {
      storage.setItem(key, "{}");
    }
    expect(resetLocalSettings()).toEqual({ settings: defaultSettings(), keybindings: createPresetKeybindings("varnmmo_classic") });
    expect([...storage.items.keys()]).toEqual([customStringPackStorageKey, endpointKey]);
  });
});
