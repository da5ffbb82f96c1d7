// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createPresetKeybindings } from "../../overworld/keybindings";
import { mount, pressKey, unmountAll } from "../../../tests/web/support/domHarness";
import type { FeedbackActions } from "../../ui/feedback";
import { useInputWiring } from "./useInputWiring";
import { usePanelFlags, type PanelFlags } from "../world/usePanelFlags";
import type { WorldControl } from "../world/useWorldSession";

const keybindings = createPresetKeybindings("varnmmo_classic");
const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };

function renderWiring(inWorld: boolean) {
  const seen: { panels?: PanelFlags } = {};
  const world = {
    world: { connectionStatus: "connected", ...(inWorld ? { snapshot: {} } : {}) },
    current: () => undefined,
  } as unknown as WorldControl;
  function Probe() {
    const panels = usePanelFlags();
    seen.panels = panels;
    useInputWiring({ keybindings, panels, world, feedback, toggleHideGui: () => true });
    return null;
  }
  mount(<Probe />);
  return seen;
}

afterEach(() => unmountAll());

describe("the page's modal keys", () => {
  it("closes the settings over the hub first, then the hub with its dialogs at once", () => {
    const seen = renderWiring(true);
    const open = () => {
      const { hubTab, social, creatureIndex, settings } = seen.panels!;
      return { hubTab, social, creatureIndex, settings };
    };
    act(() => {
      seen.panels!.setHubTab("party");
      seen.panels!.toggleRestPanel("social");
      seen.panels!.toggleRestPanel("creatureIndex");
      seen.panels!.setSettings(true);
    });
    pressKey(document.body, "Escape");
    expect(open()).toEqual({ hubTab: "party", social: true, creatureIndex: true, settings: false });
    pressKey(document.body, "Escape");
    expect(open()).toEqual({ hubTab: undefined, social: false, creatureIndex: false, settings: false });
  });

  it("toggles the bag in the world only", () => {
    const outside = renderWiring(false);
    const bagKey = keybindings.bindings.open_bag[0]!;
    pressKey(document.body, bagKey);
    expect(outside.panels!.hubTab).toBeUndefined();
    unmountAll();
    const inside = renderWiring(true);
    pressKey(document.body, bagKey);
    expect(inside.panels!.hubTab).toBe("bag");
  });
});
