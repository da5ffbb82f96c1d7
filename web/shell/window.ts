/** Window control of the desktop shell; loaded on first use only. */
import { requireShellHost } from "./shellHost";

/** Resolves once the current window has entered or left full screen. */
export function setCurrentWindowFullscreen(wanted: boolean): Promise<void> {
  return requireShellHost().setFullscreen(wanted);
}
