/**
 * What the page clears when the world closes, by the way out: leaving and logging out also empty
 * the chat, logging out ends the account, a disconnection says why in the error banner.
 */
import type { WorldExit } from "../world/useWorldSession";

export interface WorldExitTargets {
  /** the hub, the starter picker and the four dialogs */
  closeWorldPanels(): void;
  /** the feed and the nearby bubble */
  clearChat(): void;
  /** the composer's draft */
  clearChatDraft(): void;
  reloadAccount(): Promise<void>;
  /** the token, the account, the characters and the active character id */
  forgetAccount(): void;
  clearEndpointNotice(): void;
  showError(text: string): void;
}

export function disconnectionText(code: number, reason: string): string {
  const why = reason.trim() === "" ? "" : ` ${reason.trim()}`;
  return `[世界会话已断开 Code ${code}]${why}：已返回角色大厅，可重新进入velmora大世界。`;
}

export function applyWorldExit(exit: WorldExit, targets: WorldExitTargets): void {
  targets.closeWorldPanels();
  if (exit.kind === "leave" || exit.kind === "logout") targets.clearChat();
  if (exit.kind === "disconnection") targets.showError(disconnectionText(exit.code, exit.reason));
  if (exit.kind === "logout") {
    targets.clearChatDraft();
    targets.forgetAccount();
    targets.clearEndpointNotice();
    return;
  }
  targets.reloadAccount().catch(() => undefined);
}
