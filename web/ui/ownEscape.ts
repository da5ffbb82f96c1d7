/**
 * Escape typed into a dialog's own field. The page's input manager leaves keys in text fields to
 * the field, so the dialog closes itself and keeps the key from everything beneath it. An Escape the
 * manager already took (outside text fields) is the manager's and is left alone here.
 */
import type { KeyboardEvent } from "react";

export function closeOnOwnEscape(onClose: () => void): (event: KeyboardEvent) => void {
  return (event) => {
    if (event.code !== "Escape" || event.defaultPrevented) return;
    event.preventDefault();
    event.stopPropagation();
    onClose();
  };
}
