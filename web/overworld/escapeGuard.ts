/**
 * Escape claimed by a dialog opened over a panel or over the settings. The input manager hears
 * every key first (window, capture phase, attached for the page's life), so a dialog's own
 * window listener would come too late to keep Escape from closing the panel beneath it as well;
 * the manager hands Escape to the newest guard instead, and only to it.
 */
import { useEffect, useRef } from "react";

export type EscapeHandler = (event: KeyboardEvent) => void;

export class EscapeGuardStack {
  readonly #guards: { readonly handler: EscapeHandler }[] = [];

  /** Puts a guard on top; the returned function takes it off again (once). */
  push(handler: EscapeHandler): () => void {
    const guard = { handler };
    this.#guards.push(guard);
    return () => {
      const index = this.#guards.indexOf(guard);
      if (index >= 0) this.#guards.splice(index, 1);
    };
  }

  /** The newest guard's handler, if any. */
  top(): EscapeHandler | undefined {
    return this.#guards.at(-1)?.handler;
  }
}

/** The page's guards, read by the page's input manager. */
export const escapeGuards = new EscapeGuardStack();

/** While active, Escape goes to onEscape (its latest version) and to nothing below it. */
export function useEscapeGuard(onEscape: EscapeHandler, active = true, stack: EscapeGuardStack = escapeGuards): void {
  const latest = useRef(onEscape);
  useEffect(() => {
    latest.current = onEscape;
  });
  useEffect(() => (active ? stack.push((event) => latest.current(event)) : undefined), [active, stack]);
}
