/** A labelled text input of the lobby's forms. */
import type { InputHTMLAttributes } from "react";
import { useRuleMessage } from "./ruleMessage";

export interface FormFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "onChange" | "value" | "id"> {
  id: string;
  label: string;
  value: string;
  onChange(text: string): void;
  /** what the browser says when the field breaks its constraints, in the label's words */
  rule?: string;
}

export function FormField({ id, label, value, onChange, rule, ...input }: FormFieldProps) {
  const ruled = useRuleMessage(rule, value);
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-xs text-slate-300">
        {label}
      </label>
      <input
        id={id}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        {...ruled}
        className="rounded-md border border-slate-700 bg-slate-950 px-3 py-2 text-sm text-slate-100 placeholder:text-slate-500 focus:border-sky-500 focus:outline-none"
        {...input}
      />
    </div>
  );
}

export const primaryButton =
  "rounded-md bg-sky-500 px-4 py-2 text-sm font-semibold text-slate-950 hover:bg-sky-400 disabled:cursor-not-allowed disabled:opacity-50";
export const dangerButton =
  "rounded-md bg-rose-500 px-4 py-2 text-sm font-semibold text-slate-950 hover:bg-rose-400 disabled:cursor-not-allowed disabled:opacity-50";
export const secondaryButton =
  "rounded-md border border-slate-700 bg-slate-800 px-3 py-1.5 text-sm text-slate-200 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-50";

/** A toggle chip: highlighted when chosen. */
export function chipLook(chosen: boolean): string {
  return chosen
    ? "rounded-md border border-sky-400 bg-sky-500/20 px-3 py-1.5 text-sm text-sky-100"
    : "rounded-md border border-slate-700 bg-slate-900 px-3 py-1.5 text-sm text-slate-300 hover:bg-slate-800";
}
