/** Escape anywhere closes the dialog on top, and only it. */
import { useEffect, useRef } from "react";

/**
 * Listens on the window in the capture phase and stops Escape from reaching any other listener (the game's
 * input handling, a panel under the dialog), then closes.
 */
export function useEscapeClose(onClose: () => void): void {
  const latest = useRef(onClose);
  latest.current = onClose;
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent): void => {
      if (event.code !== "Escape") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      latest.current();
    };
    window.addEventListener("keydown", onKeyDown, { capture: true });
    return () => window.removeEventListener("keydown", onKeyDown, { capture: true });
  }, []);
}
