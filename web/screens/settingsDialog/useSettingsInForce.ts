/**
 * The settings in force: client settings, keybindings and the custom string pack, loaded once at
 * start-up, saved when they change, and carried out (root font size, sound, full screen).
 */
import { useEffect, useMemo, useRef, useState } from "react";
import type { StringPack } from "../../data/stringPack";
import { audioManager, type SoundSettings } from "../../overworld/audioManager";
import { loadKeybindings, saveKeybindings, type KeybindingConfig } from "../../overworld/keybindings";
import { loadSettings, saveSettings, toQolPrefs, type ChatSettings, type ClientSettings, type QolPrefs } from "../../settings/clientSettings";
import { clearCustomStringPack, loadCustomStringPack, saveCustomStringPack } from "../../settings/customStringPack";
import { applyUiScale, changesOnApply, resetLocalSettings, withChatSettings, withQolPrefs, type ChatDnd } from "../../settings/settingsEffects";
import type { FeedbackActions } from "../../ui/feedback";
import type { WriteOutcome } from "../../settings/localRecord";
import { applyFullscreen } from "../../shell/nativeBridge";

export interface SettingsValues {
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly stringPack: StringPack | undefined;
  readonly qol: QolPrefs;
}

export interface SettingsInForce extends SettingsValues {
  /** the values of the latest render, for callbacks that outlive one */
  latest(): SettingsValues;
  /** the settings dialog's save: new settings and keybindings, full screen, do-not-disturb */
  applySettings(next: ClientSettings, nextKeybindings: KeybindingConfig): Promise<void>;
  updateChatSettings(partial: Partial<ChatSettings>): void;
  updateQolPrefs(partial: Partial<QolPrefs>): void;
  previewAudioSettings(sound: SoundSettings): void;
  resetAllLocalCaches(): void;
  applyCustomStringPack(pack: StringPack | undefined): void;
  /** flips `interface.hideGui`, saves, and answers whether the HUD is now hidden */
  toggleHideGui(): boolean;
}

export interface SettingsDeps {
  readonly feedback: FeedbackActions;
  /** the session's do-not-disturb call, when a session exists */
  readonly setChatDnd: (dnd: ChatDnd) => void;
}

export const storageRefusedText = "本地存储拒绝写入：本次修改仅在当前运行中生效，重启客户端后将丢失。";

function loadValues(): SettingsValues {
  const settings = loadSettings();
  return { settings, keybindings: loadKeybindings(), stringPack: loadCustomStringPack(), qol: toQolPrefs(settings) };
}

export function useSettingsInForce(deps: SettingsDeps): SettingsInForce {
  const [values, setValues] = useState(loadValues);
  const latest = useRef(values);
  latest.current = values;
  const depsRef = useRef(deps);
  depsRef.current = deps;

  useEffect(() => audioManager.updateSettings(values.settings.sound), [values.settings.sound]);
  useEffect(() => applyUiScale(values.settings.video.uiScale), [values.settings.video.uiScale]);
  useEffect(() => () => applyUiScale(1), []);

  const actions = useMemo(() => {
    const take = (change: Partial<SettingsValues>): SettingsValues => {
      const next = { ...latest.current, ...change };
      const settled = change.settings ? { ...next, qol: toQolPrefs(change.settings) } : next;
      latest.current = settled;
      setValues(settled);
      return settled;
    };
    // A record that does not validate is skipped quietly; storage refusing a write is told once,
    // since every change would otherwise be gone at the next start.
    const tellIfRefused = (...outcomes: WriteOutcome<unknown>[]): void => {
      if (outcomes.some((outcome) => !outcome.ok && outcome.reason === "refused")) {
        depsRef.current.feedback.showToast(storageRefusedText, "warning");
      }
    };
    const keepSettings = (settings: ClientSettings): void => {
      take({ settings });
      tellIfRefused(saveSettings(settings));
    };
    return {
      latest: () => latest.current,
      async applySettings(next: ClientSettings, nextKeybindings: KeybindingConfig) {
        const changes = changesOnApply(latest.current.settings, next);
        take({ settings: next, keybindings: nextKeybindings });
        tellIfRefused(saveSettings(next), saveKeybindings(nextKeybindings));
        if (changes.fullscreen !== undefined) {
          const result = await applyFullscreen(changes.fullscreen);
          if (result.note) depsRef.current.feedback.showToast(result.note, result.ok ? "info" : "warning");
        }
        if (changes.chatDnd) depsRef.current.setChatDnd(changes.chatDnd);
      },
      updateChatSettings(partial: Partial<ChatSettings>) {
        const merged = withChatSettings(latest.current.settings, partial);
        keepSettings(merged.settings);
        if (merged.chatDnd) depsRef.current.setChatDnd(merged.chatDnd);
      },
      updateQolPrefs(partial: Partial<QolPrefs>) {
        keepSettings(withQolPrefs(latest.current.settings, partial));
      },
      previewAudioSettings(sound: SoundSettings) {
        audioManager.updateSettings(sound);
      },
      resetAllLocalCaches() {
        const fresh = resetLocalSettings();
        take(fresh);
        audioManager.updateSettings(fresh.settings.sound);
        void applyFullscreen(false);
      },
      applyCustomStringPack(pack: StringPack | undefined) {
        take({ stringPack: pack });
        if (pack) saveCustomStringPack(pack);
        else clearCustomStringPack();
      },
      toggleHideGui() {
        const settings = latest.current.settings;
        const hidden = !settings.interface.hideGui;
        keepSettings({ ...settings, interface: { ...settings.interface, hideGui: hidden } });
        return hidden;
      },
    };
  }, []);

  return { ...values, ...actions };
}
