/** What the world view reports to the root component; each entry maps to one session call or one state change. */
import type { Direction } from "../overworld/inputManager";
import type { ChatChannel } from "../protocol/chat";
import type { ChatSettings, QolPrefs } from "../settings/clientSettings";

/** The hub tabs the toolbar opens. */
export type WorldHubTab = "party" | "bag" | "mart" | "center_pc" | "players_pvp";

export interface WorldViewIntents {
  onSwitchChannel(channelId: number): void;
  onOpenHub(tab: WorldHubTab): void;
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
