/** A typed number field: values are clamped into its range; text that is no number, or 0, takes the fallback. */
import type { ReactNode } from "react";

export function clampTypedNumber(text: string, min: number, max: number, fallback: number): number {
  const value = Math.trunc(Number(text));
  if (text.trim() === "" || !Number.isFinite(value) || value === 0) return fallback;
  return Math.min(max, Math.max(min, value));
}

export interface NumberRange {
  min: number;
  max: number;
  /** for text that is no number, or 0 */
  fallback: number;
}

export interface NumberFieldProps {
  label: ReactNode;
  value: number;
  range: NumberRange;
  onChange(value: number): void;
}

export function NumberField(props: NumberFieldProps) {
  const { range } = props;
  return (
    <label className="flex items-center gap-1">
      {props.label}
      <input
        type="number"
        min={range.min}
        max={range.max}
        className="w-16 rounded border border-slate-600 bg-slate-950 px-1 py-0.5 text-slate-100"
        value={props.value}
        onChange={(event) => props.onChange(clampTypedNumber(event.target.value, range.min, range.max, range.fallback))}
      />
    </label>
  );
}
