/** The settings dialog's building blocks: check boxes, sliders, choices, blocks and greyed rows. */
import { useId, type ReactNode } from "react";
import { PixelIcon } from "../../ui/PixelIcon";
import type { UnavailableSettingRow } from "./settingsTabs";

const rowLook = "flex items-start justify-between gap-4 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2";

function RowText(props: { label: string; hint?: ReactNode; labelFor?: string }) {
  return (
    <div className="min-w-0 flex-1">
      <label htmlFor={props.labelFor} className="block text-sm font-medium text-slate-100">
        {props.label}
      </label>
      {props.hint !== undefined && <p className="mt-0.5 text-xs leading-relaxed text-slate-400">{props.hint}</p>}
    </div>
  );
}

export function CheckRow(props: {
  label: string;
  hint?: ReactNode;
  checked: boolean;
  disabled?: boolean;
  onChange(checked: boolean): void;
}) {
  const id = useId();
  return (
    <div className={rowLook}>
      <RowText label={props.label} hint={props.hint} labelFor={id} />
      <input
        id={id}
        type="checkbox"
        className="mt-1 h-4 w-4 shrink-0 accent-sky-500 disabled:opacity-40"
        checked={props.checked}
        disabled={props.disabled}
        onChange={(event) => props.onChange(event.target.checked)}
      />
    </div>
  );
}

/** Works in whole percent; the value it reports is the percent divided by 100. */
export function SliderRow(props: {
  label: string;
  hint?: ReactNode;
  minPercent: number;
  maxPercent: number;
  value: number;
  onChange(value: number): void;
}) {
  const id = useId();
  const percent = Math.round(props.value * 100);
  return (
    <div className={rowLook}>
      <RowText label={props.label} hint={props.hint} labelFor={id} />
      <div className="flex shrink-0 items-center gap-2">
        <input
          id={id}
          type="range"
          className="w-40 accent-sky-500"
          min={props.minPercent}
          max={props.maxPercent}
          step={1}
          value={percent}
          onChange={(event) => props.onChange(Number(event.target.value) / 100)}
        />
        <span className="w-12 text-right font-mono text-sm text-slate-200">{percent}%</span>
      </div>
    </div>
  );
}

export interface Choice<T> {
  readonly value: T;
  readonly label: string;
}

export function ChoiceRow<T extends string | number>(props: {
  label: string;
  hint?: ReactNode;
  choices: readonly Choice<T>[];
  value: T;
  onChange(value: T): void;
}) {
  return (
    <div className={rowLook}>
      <RowText label={props.label} hint={props.hint} />
      <div role="radiogroup" aria-label={props.label} className="flex shrink-0 flex-wrap justify-end gap-1">
        {props.choices.map((choice) => {
          const chosen = choice.value === props.value;
          return (
            <button
              key={String(choice.value)}
              type="button"
              role="radio"
              aria-checked={chosen}
              className={`rounded-md px-2.5 py-1 text-xs ${
                chosen ? "bg-sky-500 font-semibold text-slate-950" : "bg-slate-800 text-slate-200 hover:bg-slate-700"
              }`}
              onClick={() => props.onChange(choice.value)}
            >
              {choice.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}

export function SettingsBlock(props: { title: string; hint?: ReactNode; children: ReactNode }) {
  return (
    <section aria-label={props.title} className="space-y-2">
      <h4 className="text-sm font-semibold text-sky-200">{props.title}</h4>
      {props.hint !== undefined && <p className="text-xs text-slate-400">{props.hint}</p>}
      {props.children}
    </section>
  );
}

export function PhaseBadge(props: { text: string; title?: string }) {
  return (
    <span title={props.title} className="shrink-0 rounded bg-amber-500/20 px-1.5 py-0.5 text-[11px] text-amber-300">
      {props.text}
    </span>
  );
}

/** Greyed rows that do nothing: lock, label, phase badge, reason below and as the tooltip. */
export function UnavailableRows(props: { rows: readonly UnavailableSettingRow[]; heading?: string }) {
  const list = (
    <ul className="space-y-2">
      {props.rows.map((row) => (
        <li key={row.label} title={row.reason} aria-disabled="true" className={`${rowLook} opacity-60`}>
          <div className="min-w-0 flex-1">
            <p className="flex items-center gap-2 text-sm text-slate-300">
              <PixelIcon kind="lock" size={14} />
              <span>{row.label}</span>
              <PhaseBadge text={row.phase} />
            </p>
            <p className="mt-0.5 text-xs leading-relaxed text-slate-500">{row.reason}</p>
          </div>
          <span className="shrink-0 text-xs text-slate-500">未开放</span>
        </li>
      ))}
    </ul>
  );
  return props.heading === undefined ? list : <SettingsBlock title={props.heading}>{list}</SettingsBlock>;
}
