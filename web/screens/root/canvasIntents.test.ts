import { describe, expect, it, vi } from "vitest";
import type { WorldSession, WorldSnapshot } from "../../net/worldSession";
import type { MapNpc } from "../../protocol/map";
import { mapBundleFixture } from "../../../tests/server/fixtures";
import { canvasIntents } from "./canvasIntents";
import { nurseHealedText } from "../world/useWorldSession";

const npc = (localIndex: number, roleKind: MapNpc["roleKind"]): MapNpc => ({
  localIndex,
  graphicsSlug: "nurse_mireth",
  x: 1,
  y: 1,
  facing: "down",
  isInteractableStarterHollin: false,
  roleKind,
});

function setUp(fastText = false, withSession = true) {
  const session = { sendStep: vi.fn(() => 1), interactNpc: vi.fn(), nurseMirethHeal: vi.fn(), openPcStorage: vi.fn() };
  const snapshot = { mapBundle: { ...mapBundleFixture(), npcs: [npc(0, "villager"), npc(4, "nurse_mireth")] } } as unknown as WorldSnapshot;
  const effects = { showToast: vi.fn(), setStarterPicker: vi.fn(), setHubTab: vi.fn() };
  const intents = canvasIntents({
    session: () => (withSession ? (session as unknown as WorldSession) : undefined),
    snapshot: () => snapshot,
    isFastText: () => fastText,
    stringPack: () => undefined,
    feedback: { showToast: effects.showToast },
    panels: { setStarterPicker: effects.setStarterPicker, setHubTab: effects.setHubTab },
  });
  return { intents, session, effects };
}

describe("canvasIntents", () => {
  it("sends a step, toasts a hint as a warning and opens the starter picker", () => {
    const { intents, session, effects } = setUp();
    intents.onStepCommand("left", true);
    intents.onBlockedHint("门锁着");
    intents.onInteractHollinStarter();
    expect(session.sendStep).toHaveBeenCalledExactlyOnceWith("left", true);
    expect(effects.showToast).toHaveBeenCalledExactlyOnceWith("门锁着", "warning");
    expect(effects.setStarterPicker).toHaveBeenCalledExactlyOnceWith(true);
  });

  it.each<[string, number, boolean, "nurse" | "talk"]>([
    ["the nurse with fast text heals at once", 4, true, "nurse"],
    ["the nurse without fast text talks", 4, false, "talk"],
    ["another NPC with fast text talks", 0, true, "talk"],
    ["an index the bundle lacks talks", 9, true, "talk"],
  ])("%s", (_, index, fastText, expected) => {
    const { intents, session, effects } = setUp(fastText);
    intents.onInteractNpc(index);
    if (expected === "nurse") {
      expect(session.nurseMirethHeal).toHaveBeenCalledOnce();
      expect(session.interactNpc).not.toHaveBeenCalled();
      expect(effects.showToast).toHaveBeenCalledExactlyOnceWith(nurseHealedText(0, true, undefined), "success");
    } else {
      expect(session.interactNpc).toHaveBeenCalledExactlyOnceWith(index);
      expect(session.nurseMirethHeal).not.toHaveBeenCalled();
      expect(effects.showToast).not.toHaveBeenCalled();
    }
  });

  it("opens PC storage, then the hub on its PC tab", () => {
    const { intents, session, effects } = setUp();
    intents.onOpenPcPanel();
    expect(session.openPcStorage).toHaveBeenCalledOnce();
    expect(effects.setHubTab).toHaveBeenCalledExactlyOnceWith("center_pc");
    expect(session.openPcStorage.mock.invocationCallOrder[0]).toBeLessThan(effects.setHubTab.mock.invocationCallOrder[0]!);
  });

  it("session intents do nothing without a session", () => {
    const { intents, effects } = setUp(true, false);
    expect(() => {
      intents.onStepCommand("up", false);
      intents.onInteractNpc(4);
    }).not.toThrow();
    expect(effects.showToast).not.toHaveBeenCalled();
  });
});
