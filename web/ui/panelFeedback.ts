/** How the REST dialogs report: the error's own text or a fixed fallback, and toasts by tone. */

import type { ToastTone } from "../net/worldSessionTypes";

export type ToastCallback = (text: string, tone: ToastTone) => void;

/** The failure's message, or the fallback when it carries none. */
export function failureText(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message !== "" ? failure.message : fallback;
}
