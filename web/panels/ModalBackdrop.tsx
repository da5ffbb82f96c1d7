/** The dimmed layer under a dialog; a click on the layer itself (not the dialog) dismisses it. */
import type { ReactNode } from "react";

export interface ModalBackdropProps {
  /** stacking and padding classes of this layer */
  className: string;
  onDismiss: () => void;
  children: ReactNode;
}

export function ModalBackdrop({ className, onDismiss, children }: ModalBackdropProps) {
  return (
    <div
      className={`fixed inset-0 flex items-center justify-center bg-slate-950/75 ${className}`}
      onClick={(event) => {
        if (event.target === event.currentTarget) onDismiss();
      }}
    >
      {children}
    </div>
  );
}
