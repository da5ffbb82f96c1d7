/**
 * The dimmed layer under a dialog; a click on the layer itself (not the dialog) dismisses it. The
 * dialog hangs from a fixed top, so a change of its content never moves what is already drawn.
 */
import { useRef, type ReactNode } from "react";

export interface ModalBackdropProps {
  /** stacking and padding classes of this layer */
  className: string;
  onDismiss: () => void;
  children: ReactNode;
}

export function ModalBackdrop({ className, onDismiss, children }: ModalBackdropProps) {
  // A press that starts inside the dialog (selecting text) and ends on the layer is no click on the layer.
  const pressedInside = useRef(false);
  return (
    <div
      className={`fixed inset-0 flex items-start justify-center bg-slate-950/75 ${className} pt-[3vh]`}
      onMouseDown={(event) => {
        pressedInside.current = event.target !== event.currentTarget;
      }}
      onClick={(event) => {
        const dismiss = event.target === event.currentTarget && !pressedInside.current;
        pressedInside.current = false;
        if (dismiss) onDismiss();
      }}
    >
      {children}
    </div>
  );
}
