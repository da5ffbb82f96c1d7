/** The records a world session takes and reports. */
import type { Character } from "../protocol/account";
import type { BattleState, PvpChallengeInvite } from "../protocol/battle";
import type { ChatMessage } from "../protocol/chat";
import type { GmCommandResult } from "../protocol/gm";
import type { PcState, RpgState } from "../protocol/rpg";
import type { SessionKickedMessage } from "../protocol/world";
import type { WorldServerMessageBody } from "../protocol/worldMessages";
import type { WorldSnapshot } from "./worldSnapshot";

export type ConnectionStatus = "connected" | "reconnecting" | "transferring" | "disconnected";

export type ToastTone = "info" | "success" | "warning";

/** A refused step as the server read it, field by field. */
export type MoveRejection = WorldServerMessageBody<"move_rejected">;

export interface WorldSessionCallbacks {
  onSnapshotChange(snapshot: WorldSnapshot): void;
  onConnectionStatusChange(status: ConnectionStatus): void;
  onMoveRejected(rejection: MoveRejection): void;
  onToastMessage(text: string, tone: ToastTone): void;
  /** the world room ended for good */
  onDisconnected(code: number, reason: string): void;
  onKickedByDuplicateLogin(message: SessionKickedMessage): void;
  onRpgStateChange?(state: RpgState): void;
  onPcStateChange?(state: PcState): void;
  onChatHistory?(messages: ChatMessage[]): void;
  onChatMessage?(message: ChatMessage): void;
  onGmCommandResult?(result: GmCommandResult): void;
  /** when absent, a toast is shown instead */
  onNurseMirethHealed?(healedCount: number): void;
  onPvpChallengeInvite?(invite: PvpChallengeInvite): void;
  /** a battle state arrived, or null when it is cleared */
  onBattleStateChange?(state: BattleState | null): void;
  /** the battle room refused the last action ("battle_error"); its text goes out as a toast as well */
  onBattleRefused?(): void;
  /** asked on each "npc_dialogue" */
  isFastTextEnabled?(): boolean;
}

export interface EnterWorldOptions {
  readonly accessToken: string;
  readonly character: Character;
  /** 1 when absent */
  readonly preferredChannelId?: number;
  /** set when the login queue said "ready" */
  readonly queueTicketId?: string;
  /** override the resolved endpoint */
  readonly httpBaseUrl?: string;
  readonly wsBaseUrl?: string;
  readonly callbacks: WorldSessionCallbacks;
}
