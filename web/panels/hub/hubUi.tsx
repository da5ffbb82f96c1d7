/** The hub's small building blocks: its dialogs, buttons, chips and section headings. */
import type { ButtonHTMLAttributes, ReactNode } from "react";
import { useEscapeGuard } from "../../overworld/escapeGuard";
import { PixelIcon, type HudIconKind } from "../../ui/PixelIcon";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { closeOnOwnEscape } from "../../ui/ownEscape";

export interface HubDialogProps {
  label: string;
  title: ReactNode;
  onClose: () => void;
  children: ReactNode;
  /** stacking layer; later dialogs sit higher */
  layer?: "menu" | "confirm";
}

/**
 * A dialog beside the hub: its backdrop and Escape close it, and Escape reaches nothing beneath it.
 * The page's input manager leaves keys typed into a field alone, so the dialog hears Escape from its
 * own fields itself.
 */
export function HubDialog({ label, title, onClose, children, layer = "menu" }: HubDialogProps) {
  useEscapeGuard(onClose);
  return (
    <ModalBackdrop className={layer === "menu" ? "z-50 p-4" : "z-[60] p-4"} onDismiss={onClose}>
      <div
        onKeyDown={closeOnOwnEscape(onClose)}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className="max-h-[90vh] w-full max-w-md overflow-y-auto rounded-2xl border border-slate-600 bg-slate-900 p-4 text-slate-100 shadow-2xl"
      >
        <h3 className="mb-3 text-base font-semibold text-indigo-200">{title}</h3>
        {children}
      </div>
    </ModalBackdrop>
  );
}

type Tone = "plain" | "accent" | "danger";

const toneClasses: Readonly<Record<Tone, string>> = {
  plain: "border-slate-600 bg-slate-800 hover:bg-slate-700",
  accent: "border-indigo-400 bg-indigo-600 hover:bg-indigo-500",
  danger: "border-rose-500 bg-rose-700 hover:bg-rose-600",
};

export interface HubButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  tone?: Tone;
  /** shown highlighted */
  active?: boolean;
}

export function HubButton({ tone = "plain", active = false, className = "", ...rest }: HubButtonProps) {
  const look = active ? "border-amber-300 bg-amber-500/30 ring-1 ring-amber-300" : toneClasses[tone];
  return (
    <button
      type="button"
      className={`rounded-lg border px-2.5 py-1 text-sm text-slate-100 disabled:cursor-not-allowed disabled:opacity-40 ${look} ${className}`}
      {...rest}
    />
  );
}

/** One tab of a tab row, with its icon. */
export function TabButton({ icon, label, selected, onSelect }: { icon: HudIconKind; label: string; selected: boolean; onSelect: () => void }) {
  return (
    <HubButton role="tab" aria-selected={selected} active={selected} onClick={onSelect}>
      <PixelIcon kind={icon} size={14} className="mr-1" />
      {label}
    </HubButton>
  );
}

export function Chip({ children, className = "bg-slate-700 text-slate-200" }: { children: ReactNode; className?: string }) {
  return <span className={`inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs ${className}`}>{children}</span>;
}

export function SectionTitle({ children, className = "mb-2" }: { children: ReactNode; className?: string }) {
  return <h3 className={`text-sm font-semibold text-indigo-200 ${className}`}>{children}</h3>;
}

/** A row of the hub's lists; highlighted when selected. */
export const rowClass = (selected: boolean): string =>
  `flex flex-wrap items-center gap-2 rounded-xl border p-2 outline-none focus-visible:ring-2 focus-visible:ring-indigo-400 ${
    selected ? "border-amber-300 bg-amber-500/15" : "border-slate-700 bg-slate-800/60"
  }`;

export const hintClass = "text-sm text-slate-300";
