// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { fullStorage, useMemoryLocalStorage } from "../../../tests/web/support/memoryStorage";
import { defaultSettings } from "../../settings/clientSettings";
import type { FeedbackActions } from "../../ui/feedback";
import { storageRefusedText, useSettingsInForce, type SettingsInForce } from "./useSettingsInForce";

vi.mock("../../shell/nativeBridge", () => ({ applyFullscreen: vi.fn(async () => ({ ok: true })) }));

const storage = useMemoryLocalStorage();
afterEach(unmountAll);

function mountSettings() {
  const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
  const seen: { control?: SettingsInForce } = {};
  function Probe() {
    seen.control = useSettingsInForce({ feedback, setChatDnd: () => undefined });
    return null;
  }
  mount(<Probe />);
  return { feedback, control: () => seen.control! };
}

describe("saving the settings in force", () => {
  it.each([
    ["a HUD toggle", (c: SettingsInForce) => c.updateQolPrefs({ showEncounterRateCard: true })],
    ["F12", (c: SettingsInForce) => void c.toggleHideGui()],
    ["the dialog's save", (c: SettingsInForce) => void c.applySettings(defaultSettings(), c.keybindings)],
  ])("warns once when storage refuses %s, keeping the change for this run", async (_, change) => {
    vi.stubGlobal("localStorage", fullStorage());
    const { feedback, control } = mountSettings();
    await act(async () => change(control()));
    expect(vi.mocked(feedback.showToast).mock.calls).toEqual([[storageRefusedText, "warning"]]);
  });

  it("says nothing when the write goes through", async () => {
    const { feedback, control } = mountSettings();
    await act(async () => control().updateQolPrefs({ showEncounterRateCard: true }));
    expect(feedback.showToast).not.toHaveBeenCalled();
    expect(storage().items.has("game-varnok:settings:v1")).toBe(true);
    expect(control().settings.gameplay.showEncounterRateCard).toBe(true);
  });
});
