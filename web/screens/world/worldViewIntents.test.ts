import { describe, expect, it, vi } from "vitest";
import type { WorldSession } from "../../net/worldSession";
import type { PanelFlags } from "./usePanelFlags";
import type { SettingsInForce } from "../settingsDialog/useSettingsInForce";
import type { VirtualControls } from "./useVirtualControls";
import { worldViewIntents, type WorldViewIntents } from "./worldViewIntents";

type Spies = Record<string, ReturnType<typeof vi.fn>>;
const spies = (names: readonly string[]): Spies => Object.fromEntries(names.map((name) => [name, vi.fn()]));

function setUp(withSession = true) {
  const session = spies([
    "switchChannel", "openPcStorage", "devSetLead", "claimStarter", "simulateNetworkDrop",
    "sendChatOrGmCommand", "triggerHotbarSlot", "unregisterHotbarSlot",
  ]);
  const panels = spies(["setHubTab", "setRestPanel", "setSettings", "setDevRow", "setStarterPicker"]);
  const settings = spies(["updateQolPrefs", "updateChatSettings"]);
  const virtual = spies(["setDirection", "toggleRun"]);
  const triggerActionA = vi.fn();
  const leaveWorld = vi.fn();
  const intents = worldViewIntents({
    session: () => (withSession ? (session as unknown as WorldSession) : undefined),
    panels: { ...panels, devRow: true } as unknown as PanelFlags,
    settings: settings as unknown as SettingsInForce,
    virtual: virtual as unknown as VirtualControls,
    triggerActionA,
    leaveWorld,
  });
  return { session, panels, settings, virtual, triggerActionA, leaveWorld, intents };
}

type Target = ReturnType<typeof setUp>;
const rows: readonly [keyof WorldViewIntents, unknown[], (t: Target) => ReturnType<typeof vi.fn> | undefined, unknown[]][] = [
  ["onSwitchChannel", [3], (t) => t.session.switchChannel, [3]],
  ["onOpenPcStorage", [], (t) => t.session.openPcStorage, []],
  ["onDevSetLead", [6, true], (t) => t.session.devSetLead, [6, true]],
  ["onClaimStarter", [4], (t) => t.session.claimStarter, [4]],
  ["onSimulateNetworkDrop", [], (t) => t.session.simulateNetworkDrop, []],
  ["onSendChatOrGm", ["whisper", "在吗", "小林"], (t) => t.session.sendChatOrGmCommand, ["whisper", "在吗", "小林"]],
  ["onTriggerHotbarSlot", [2], (t) => t.session.triggerHotbarSlot, ["general", 2]],
  ["onUnregisterHotbarSlot", [2], (t) => t.session.unregisterHotbarSlot, ["general", 2]],
  ["onOpenHub", ["bag"], (t) => t.panels.setHubTab, ["bag"]],
  ["onOpenCreatureIndex", [], (t) => t.panels.setRestPanel, ["creatureIndex", true]],
  ["onOpenTrainerCard", [], (t) => t.panels.setRestPanel, ["trainerCard", true]],
  ["onOpenSocial", [], (t) => t.panels.setRestPanel, ["social", true]],
  ["onOpenGuild", [], (t) => t.panels.setRestPanel, ["guild", true]],
  ["onOpenSettings", [], (t) => t.panels.setSettings, [true]],
  ["onToggleDevRow", [], (t) => t.panels.setDevRow, [false]],
  ["onOpenStarterPicker", [], (t) => t.panels.setStarterPicker, [true]],
  ["onCloseStarterPicker", [], (t) => t.panels.setStarterPicker, [false]],
  ["onUpdateQolPrefs", [{ showEncounterRateCard: true }], (t) => t.settings.updateQolPrefs, [{ showEncounterRateCard: true }]],
  ["onUpdateChatSettings", [{ dndEnabled: true }], (t) => t.settings.updateChatSettings, [{ dndEnabled: true }]],
  ["onVirtualDirectionChange", ["left"], (t) => t.virtual.setDirection, ["left"]],
  ["onToggleVirtualRun", [], (t) => t.virtual.toggleRun, []],
  ["onTriggerVirtualActionA", [], (t) => t.triggerActionA, []],
  ["onLeaveWorld", [], (t) => t.leaveWorld, []],
];

describe("worldViewIntents", () => {
  it.each(rows)("%s", (intent, args, target, expected) => {
    const t = setUp();
    (t.intents[intent] as (...a: unknown[]) => void)(...args);
    expect(target(t)?.mock.calls).toEqual([expected]);
  });

  it("does nothing on the session while there is none", () => {
    const t = setUp(false);
    t.intents.onSwitchChannel(2);
    t.intents.onSendChatOrGm("global", "hi");
    expect(t.session.switchChannel?.mock.calls).toEqual([]);
    expect(t.session.sendChatOrGmCommand?.mock.calls).toEqual([]);
  });
});
