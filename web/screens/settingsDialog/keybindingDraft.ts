/** Edits of the settings dialog's draft key table: a captured key and the clear button. */
import {
  formatKeyCode,
  keybindActions,
  validateKeyAssignment,
  type KeybindActionId,
  type KeybindingConfig,
} from "../../overworld/keybindings";

/** A key the input manager captured for the settings dialog; seq tells two presses of one key apart. */
export interface CapturedKeyEvent {
  readonly seq: number;
  readonly code: string;
}

/** The key button waiting for a key: 0 the main key, 1 the second key. */
export interface CaptureTarget {
  readonly actionId: KeybindActionId;
  readonly slot: 0 | 1;
}

export type CapturedKeyOutcome =
  | { readonly ok: true; readonly config: KeybindingConfig; readonly message: string }
  | { readonly ok: false; readonly message: string };

export function actionLabel(actionId: KeybindActionId): string {
  return keybindActions.find((action) => action.id === actionId)?.labelZh ?? actionId;
}

function withKeys(config: KeybindingConfig, actionId: KeybindActionId, keys: string[]): KeybindingConfig {
  return { ...config, bindings: { ...config.bindings, [actionId]: keys } };
}

/** The slot's key put in place: the main key replaced, a second key appended or replaced. */
function placeKey(keys: readonly string[], slot: 0 | 1, code: string): string[] {
  const next = [...keys];
  if (slot === 0 || next.length === 0) next[0] = code;
  else next[1] = code;
  return next.filter((key) => key.trim() !== "").slice(0, 2);
}

/** A captured key checked against the draft and, when accepted, bound in the target's slot. */
export function assignCapturedKey(config: KeybindingConfig, target: CaptureTarget, code: string): CapturedKeyOutcome {
  const check = validateKeyAssignment(config, target.actionId, target.slot, code);
  if (!check.ok) return { ok: false, message: check.message };
  const keys = placeKey(config.bindings[target.actionId], target.slot, code);
  return {
    ok: true,
    config: withKeys(config, target.actionId, keys),
    message: `已将「${actionLabel(target.actionId)}」绑定为 ${formatKeyCode(code)}（点击保存生效）`,
  };
}

/** The clear button: the second key when there are two, otherwise the first. */
export function clearLastKey(config: KeybindingConfig, actionId: KeybindActionId): KeybindingConfig {
  return withKeys(config, actionId, config.bindings[actionId].slice(0, config.bindings[actionId].length > 1 ? 1 : 0));
}
