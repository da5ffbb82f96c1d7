/**
 * The frame of the game panels' dialogs: backdrop, card, title row, close button and error banner.
 * The card keeps one size whatever its content, so nothing under the cursor moves when a list
 * arrives or a banner comes and goes; the body scrolls inside it.
 */
import type { ReactNode } from "react";
import { PixelIcon } from "./PixelIcon";
import { ModalBackdrop } from "./ModalBackdrop";
import { closeOnOwnEscape } from "./ownEscape";

export interface PanelDialogProps {
  /** the dialog's accessible name */
  label: string;
  title: ReactNode;
  /** beside the title: chips, counts */
  titleExtra?: ReactNode;
  /** "刷新" before the close button */
  refresh?: { onRefresh: () => void; disabled: boolean };
  /** accessible name of the close button; without it the button reads "关闭 (Esc)" */
  closeLabel?: string;
  /** Tailwind max-width class of the card */
  widthClass?: string;
  onClose: () => void;
  children: ReactNode;
}

export function PanelDialog(props: PanelDialogProps) {
  // Escape outside a field is the page's: it closes the hub together with all four dialogs at once.
  // Escape from this dialog's own fields closes this dialog alone.
  const { onClose } = props;

  return (
    <ModalBackdrop className="landscape-compact-modal z-50 p-4" onDismiss={onClose}>
      <div
        role="dialog"
        aria-modal="true"
        aria-label={props.label}
        onKeyDown={closeOnOwnEscape(onClose)}
        className={`landscape-compact-modal-card flex h-[min(42rem,92vh)] w-full flex-col gap-3 overflow-hidden rounded-xl border border-slate-700 bg-slate-900 p-4 text-slate-100 shadow-2xl ${props.widthClass ?? "max-w-3xl"}`}
      >
        <header className="flex flex-wrap items-center gap-2 border-b border-slate-700 pb-2">
          <h2 className="flex items-center gap-2 text-lg font-semibold">{props.title}</h2>
          {props.titleExtra}
          <div className="ml-auto flex items-center gap-2">
            {props.refresh === undefined ? null : (
              <button type="button" className={buttonClass} disabled={props.refresh.disabled} onClick={props.refresh.onRefresh}>
                刷新
              </button>
            )}
            <button
              type="button"
              aria-label={props.closeLabel}
              onClick={onClose}
              className="flex items-center gap-1 rounded-md border border-slate-600 px-2 py-1 text-sm hover:bg-slate-800"
            >
              <PixelIcon kind="close" size={14} />
              {props.closeLabel === undefined ? "关闭 (Esc)" : null}
            </button>
          </div>
        </header>
        <div className="-mr-2 flex min-h-0 flex-col gap-3 overflow-y-auto pr-2">{props.children}</div>
      </div>
    </ModalBackdrop>
  );
}

/** A small rounded note beside a title. */
export function TitleChip({ children }: { children: ReactNode }) {
  return <span className="rounded-full bg-slate-800 px-2 py-0.5 text-xs text-slate-300">{children}</span>;
}

/** The dialog's last error, under its header. */
export function ErrorBanner({ text }: { text: string | undefined }) {
  if (text === undefined) return null;
  return (
    <p role="alert" className="rounded-md border border-rose-500/60 bg-rose-950/60 px-3 py-2 text-sm text-rose-200">
      {text}
    </p>
  );
}

export function OnlineDot({ online }: { online: boolean }) {
  return (
    <span
      title={online ? "在线" : "离线"}
      className={`inline-block h-2.5 w-2.5 shrink-0 rounded-full ${online ? "bg-emerald-400" : "bg-slate-600"}`}
    />
  );
}

export interface AnswerButtonsProps {
  acceptLabel: string;
  busy: boolean;
  onAnswer: (action: "accept" | "decline") => void;
}

/** Accepting or declining what someone asked (a friend request, a guild invitation). */
export function AnswerButtons({ acceptLabel, busy, onAnswer }: AnswerButtonsProps) {
  return (
    <span className="flex gap-1">
      <button type="button" className={primaryButtonClass} disabled={busy} onClick={() => onAnswer("accept")}>
        {acceptLabel}
      </button>
      <button type="button" className={buttonClass} disabled={busy} onClick={() => onAnswer("decline")}>
        拒绝
      </button>
    </span>
  );
}

export const rowClass = "flex flex-wrap items-center gap-2 rounded-md border border-slate-800 bg-slate-950/50 px-3 py-2 text-sm";

export const buttonClass =
  "rounded-md border border-slate-600 bg-slate-800 px-2.5 py-1 text-sm hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-45";
export const primaryButtonClass =
  "rounded-md bg-emerald-600 px-3 py-1 text-sm font-medium text-white hover:bg-emerald-500 disabled:cursor-not-allowed disabled:opacity-45";
export const dangerButtonClass =
  "rounded-md border border-rose-600/70 bg-rose-900/50 px-2.5 py-1 text-sm text-rose-100 hover:bg-rose-800/60 disabled:cursor-not-allowed disabled:opacity-45";
export const inputClass =
  "min-w-0 rounded-md border border-slate-600 bg-slate-950 px-2 py-1 text-sm placeholder:text-slate-500 focus:border-sky-500 focus:outline-none";

export interface TextFieldProps {
  value: string;
  onChange: (value: string) => void;
  maxLength: number;
  placeholder: string;
  /** accessible name when no visible label wraps the field */
  label?: string;
}

export function TextField({ value, onChange, maxLength, placeholder, label }: TextFieldProps) {
  return (
    <input
      value={value}
      maxLength={maxLength}
      onChange={(event) => onChange(event.target.value)}
      placeholder={placeholder}
      aria-label={label}
      className={`${inputClass} flex-1`}
    />
  );
}

export interface OneFieldFormProps extends TextFieldProps {
  submitLabel: string;
  disabled: boolean;
  onSubmit: () => void;
}

/** One text field and its submit button in a row. */
export function OneFieldForm({ submitLabel, disabled, onSubmit, ...field }: OneFieldFormProps) {
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
      className="flex gap-2"
    >
      <TextField {...field} />
      <button type="submit" disabled={disabled} className={primaryButtonClass}>
        {submitLabel}
      </button>
    </form>
  );
}
