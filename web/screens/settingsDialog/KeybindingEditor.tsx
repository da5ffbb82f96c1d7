/** The control tab's key table: the two presets and one row of key buttons per action. */
import {
  formatKeyCode,
  keybindActions,
  keybindPresets,
  type KeybindAction,
  type KeybindActionId,
  type KeybindingConfig,
  type KeybindPresetId,
} from "../../overworld/keybindings";
import type { CaptureTarget } from "./keybindingDraft";
import { PixelIcon } from "../../ui/PixelIcon";
import { PhaseBadge, SettingsBlock } from "./SettingsControls";

export interface KeybindingEditorProps {
  keybindings: KeybindingConfig;
  captureTarget: CaptureTarget | undefined;
  onChoosePreset(presetId: KeybindPresetId): void;
  onStartCapture(target: CaptureTarget): void;
  onClearKey(actionId: KeybindActionId): void;
}

const waitingText = "按下任意键...";

function KeyButton(props: { text: string; waiting: boolean; empty: boolean; onClick(): void }) {
  const look = props.waiting
    ? "border-sky-400 bg-sky-500/20 text-sky-100 animate-pulse"
    : props.empty
      ? "border-dashed border-slate-600 text-slate-500 hover:border-slate-400"
      : "border-slate-600 bg-slate-800 font-mono text-slate-100 hover:border-sky-400";
  return (
    <button type="button" className={`min-w-24 rounded-md border px-2 py-1 text-xs ${look}`} onClick={props.onClick}>
      {props.waiting ? waitingText : props.text}
    </button>
  );
}

function ActionRow(props: KeybindingEditorProps & { action: KeybindAction }) {
  const { action } = props;
  const keys = props.keybindings.bindings[action.id];
  const waitingOn = (slot: 0 | 1) => props.captureTarget?.actionId === action.id && props.captureTarget.slot === slot;
  const [main, second] = keys;
  return (
    <li className="flex items-center gap-2 rounded-md border border-slate-800 bg-slate-900/60 px-3 py-1.5">
      <span className="flex min-w-0 flex-1 items-center gap-2 text-sm text-slate-100">
        <span className="truncate">{action.labelZh}</span>
        {action.required && (
          <span className="shrink-0 rounded bg-rose-500/20 px-1.5 py-0.5 text-[11px] text-rose-300">必绑</span>
        )}
        {action.deferredPhaseLabel !== undefined && (
          <PhaseBadge
            text={`${action.deferredPhaseLabel}面板`}
            title={`对应面板将在${action.deferredPhaseLabel}开放，当前按下会弹出轻量提示`}
          />
        )}
      </span>
      <KeyButton
        text={main === undefined ? "未绑定" : formatKeyCode(main)}
        waiting={waitingOn(0)}
        empty={main === undefined}
        onClick={() => props.onStartCapture({ actionId: action.id, slot: 0 })}
      />
      <KeyButton
        text={second === undefined ? "+ 副键" : formatKeyCode(second)}
        waiting={waitingOn(1)}
        empty={second === undefined}
        onClick={() => props.onStartCapture({ actionId: action.id, slot: 1 })}
      />
      <span className="w-7 shrink-0">
        {keys.length > 0 && (
          <button
            type="button"
            title="清除最后一个按键绑定"
            aria-label={`清除 ${action.labelZh} 绑定`}
            className="rounded p-1 text-slate-400 hover:bg-slate-800 hover:text-rose-300"
            onClick={() => props.onClearKey(action.id)}
          >
            <PixelIcon kind="close" size={14} />
          </button>
        )}
      </span>
    </li>
  );
}

export function KeybindingEditor(props: KeybindingEditorProps) {
  return (
    <>
      <SettingsBlock title="桌面键位预设（一键切换）">
        <div className="grid grid-cols-2 gap-2">
          {keybindPresets.map((preset) => {
            const chosen = props.keybindings.presetId === preset.id;
            return (
              <button
                key={preset.id}
                type="button"
                aria-pressed={chosen}
                className={`rounded-lg border px-3 py-2 text-left ${
                  chosen ? "border-sky-400 bg-sky-500/10" : "border-slate-700 bg-slate-900/60 hover:border-slate-500"
                }`}
                onClick={() => props.onChoosePreset(preset.id)}
              >
                <span className="flex items-center gap-1.5 text-sm font-semibold text-slate-100">
                  {chosen && <PixelIcon kind="check" size={14} className="text-sky-300" />}
                  {preset.labelZh}
                </span>
                <span className="mt-0.5 block text-xs text-slate-400">{preset.descriptionZh}</span>
              </button>
            );
          })}
        </div>
      </SettingsBlock>
      <SettingsBlock
        title="全部 29 项键位映射（点击键帽进入改键捕获，按 Esc 取消）"
        hint="功能键禁绑数字 1–9 · 四方向与 A 键不可全空"
      >
        <ul className="space-y-1">
          {keybindActions.map((action) => (
            <ActionRow key={action.id} {...props} action={action} />
          ))}
        </ul>
      </SettingsBlock>
    </>
  );
}
