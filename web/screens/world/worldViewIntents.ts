/** What the world view reports to the root component; each entry maps to one session call or one state change. */
import type { WorldSession } from "../../net/worldSession";
import type { Direction } from "../../overworld/inputManager";
import type { HubTabId } from "../../panels/hub/hubTypes";
import type { ChatChannel } from "../../protocol/chat";
import type { ChatSettings, QolPrefs } from "../../settings/clientSettings";
import type { PanelFlags } from "./usePanelFlags";
import type { SettingsInForce } from "../settingsDialog/useSettingsInForce";
import type { VirtualControls } from "./useVirtualControls";

export interface WorldViewIntents {
  onSwitchChannel(channelId: number): void;
  onOpenHub(tab: HubTabId): void;
  onOpenPcStorage(): void;
  onOpenCreatureIndex(): void;
  onOpenTrainerCard(): void;
  onOpenSocial(): void;
  onOpenGuild(): void;
  onOpenSettings(): void;
  onToggleDevRow(): void;
  onDevSetLead(speciesId: number, isShiny: boolean): void;
  onOpenStarterPicker(): void;
  onCloseStarterPicker(): void;
  onClaimStarter(speciesId: 1 | 4 | 7): void;
  onSimulateNetworkDrop(): void;
  /** "存盘返回选角" */
  onLeaveWorld(): void;
  onUpdateQolPrefs(partial: Partial<QolPrefs>): void;
  onUpdateChatSettings(partial: Partial<ChatSettings>): void;
  onSendChatOrGm(channel: ChatChannel, content: string, targetCharacterName?: string): void;
  onVirtualDirectionChange(direction: Direction | null): void;
  onToggleVirtualRun(): void;
  onTriggerVirtualActionA(): void;
  onTriggerHotbarSlot(slotIndex: number): void;
  onUnregisterHotbarSlot(slotIndex: number): void;
}

export interface WorldViewIntentDeps {
  session(): WorldSession | undefined;
  panels: PanelFlags;
  settings: SettingsInForce;
  virtual: VirtualControls;
  /** the on-screen A: the same counter as the keyboard's A */
  triggerActionA(): void;
  leaveWorld(): void;
}

/** The root component's table for the world view; a session call while no session exists does nothing. */
export function worldViewIntents(deps: WorldViewIntentDeps): WorldViewIntents {
  const { session, panels, settings, virtual } = deps;
  return {
    onSwitchChannel: (channelId) => session()?.switchChannel(channelId),
    onOpenHub: (tab) => panels.setHubTab(tab),
    onOpenPcStorage: () => session()?.openPcStorage(),
    onOpenCreatureIndex: () => panels.setRestPanel("creatureIndex", true),
    onOpenTrainerCard: () => panels.setRestPanel("trainerCard", true),
    onOpenSocial: () => panels.setRestPanel("social", true),
    onOpenGuild: () => panels.setRestPanel("guild", true),
    onOpenSettings: () => panels.setSettings(true),
    onToggleDevRow: () => panels.setDevRow(!panels.devRow),
    onDevSetLead: (speciesId, isShiny) => session()?.devSetLead(speciesId, isShiny),
    onOpenStarterPicker: () => panels.setStarterPicker(true),
    onCloseStarterPicker: () => panels.setStarterPicker(false),
    onClaimStarter: (speciesId) => session()?.claimStarter(speciesId),
    onSimulateNetworkDrop: () => session()?.simulateNetworkDrop(),
    onLeaveWorld: deps.leaveWorld,
    onUpdateQolPrefs: settings.updateQolPrefs,
    onUpdateChatSettings: settings.updateChatSettings,
    onSendChatOrGm: (channel, content, target) => session()?.sendChatOrGmCommand(channel, content, target),
    onVirtualDirectionChange: virtual.setDirection,
    onToggleVirtualRun: virtual.toggleRun,
    onTriggerVirtualActionA: deps.triggerActionA,
    onTriggerHotbarSlot: (slotIndex) => session()?.triggerHotbarSlot("general", slotIndex),
    onUnregisterHotbarSlot: (slotIndex) => session()?.unregisterHotbarSlot("general", slotIndex),
  };
}
