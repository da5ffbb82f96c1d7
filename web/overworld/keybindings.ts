/** The game's 29 keyboard actions, the two presets, the stored key table and its rules. */
import { z } from "zod";
import { enumeration, onFirstUse, record, text, type EnumValue, type RecordOf } from "../protocol/receipt";
import {
  loadLocalRecord,
  removeLocalRecord,
  schemaRecord,
  writeLocalRecord,
  type WriteOutcome,
} from "../settings/localRecord";

export const hotbarActionIds = [
  "hotbar_1",
  "hotbar_2",
  "hotbar_3",
  "hotbar_4",
  "hotbar_5",
  "hotbar_6",
  "hotbar_7",
  "hotbar_8",
  "hotbar_9",
] as const;
type HotbarActionId = (typeof hotbarActionIds)[number];

/** In this order: it decides tie-breaks and the order of validation. */
export const keybindActionIds = [
  "key_a",
  "key_b",
  "key_x",
  "key_y",
  "up",
  "down",
  "left",
  "right",
  "page_prev",
  "page_next",
  ...hotbarActionIds,
  "open_bag",
  "open_trainer",
  "open_gamemenu",
  "open_guild",
  "open_incubator",
  "open_codex",
  "open_gtl",
  "open_friendlist",
  "screenshot",
  "hide_gui",
] as const;
export type KeybindActionId = (typeof keybindActionIds)[number];

export type KeybindCategory = "action" | "movement" | "hotbar" | "panel" | "utility";

export interface KeybindAction {
  readonly id: KeybindActionId;
  readonly labelZh: string;
  readonly category: KeybindCategory;
  /** absent for the one action without a string-table label */
  readonly stringId?: number;
  /** must have a key */
  readonly required: boolean;
  /** may not use Digit1 to Digit9 */
  readonly forbidDigitHotbar: boolean;
  /** present for features opened in a later phase */
  readonly deferredPhaseLabel?: string;
}

type ActionRow = Omit<KeybindAction, "id" | "required" | "forbidDigitHotbar"> & {
  readonly required?: boolean;
  readonly forbidDigitHotbar?: boolean;
};

/** One entry per hotbar action, made from its slot number 1 to 9. */
function perHotbarSlot<T>(make: (slot: number) => T): Record<HotbarActionId, T> {
  const entries: [string, T][] = hotbarActionIds.map((id, index) => [id, make(index + 1)]);
  return Object.fromEntries(entries) as Record<HotbarActionId, T>;
}

const hotbarRows = perHotbarSlot((n): ActionRow => ({ labelZh: `快捷键槽 ${n}`, category: "hotbar", stringId: 1306 }));

const panel = (labelZh: string, stringId?: number, deferredPhaseLabel?: string): ActionRow => ({
  labelZh,
  category: "panel",
  ...(stringId === undefined ? {} : { stringId }),
  forbidDigitHotbar: true,
  ...(deferredPhaseLabel === undefined ? {} : { deferredPhaseLabel }),
});

const actionRows: Readonly<Record<KeybindActionId, ActionRow>> = {
  key_a: { labelZh: "A 键（确认 / 交互）", category: "action", stringId: 1300, required: true },
  key_b: { labelZh: "B 键（取消）", category: "action", stringId: 1301 },
  key_x: { labelZh: "X 键", category: "action", stringId: 1368 },
  key_y: { labelZh: "Y 键", category: "action", stringId: 1369 },
  up: { labelZh: "向上移动", category: "movement", stringId: 1302, required: true },
  down: { labelZh: "向下移动", category: "movement", stringId: 1303, required: true },
  left: { labelZh: "向左移动", category: "movement", stringId: 1304, required: true },
  right: { labelZh: "向右移动", category: "movement", stringId: 1305, required: true },
  page_prev: { labelZh: "后退翻页", category: "action", stringId: 1364 },
  page_next: { labelZh: "前进翻页", category: "action", stringId: 1363 },
  ...hotbarRows,
  open_bag: panel("背包", 1308),
  open_trainer: panel("训练家名片", 1307),
  open_gamemenu: panel("游戏菜单 / 设置", 1310),
  open_guild: panel("公会（Team）", 1313),
  open_incubator: panel("孵蛋器", 1471, "二期"),
  open_codex: panel("图鉴（Varndex）"),
  open_gtl: panel("交易行（GTL）", 2352, "二期"),
  open_friendlist: panel("好友列表", 1309),
  screenshot: { labelZh: "截图", category: "utility", stringId: 1314, forbidDigitHotbar: true },
  hide_gui: { labelZh: "隐藏 GUI", category: "utility", stringId: 1311, forbidDigitHotbar: true },
};

/** The action table, in action order. */
export const keybindActions: readonly KeybindAction[] = keybindActionIds.map((id) => {
  const row = actionRows[id];
  return { ...row, id, required: row.required ?? false, forbidDigitHotbar: row.forbidDigitHotbar ?? false };
});

const actionsById = new Map<string, KeybindAction>(keybindActions.map((action) => [action.id, action]));

/** What a deferred action tells the user when pressed in the overworld; undefined for the others. */
export function deferredActionNotice(id: KeybindActionId): string | undefined {
  const action = actionsById.get(id);
  return action?.deferredPhaseLabel === undefined
    ? undefined
    : `「${action.labelZh}」功能将在${action.deferredPhaseLabel}开放。`;
}

export const KeybindPresetId = enumeration(["varnmmo_classic", "wasd_modern"]);
export type KeybindPresetId = EnumValue<typeof KeybindPresetId>;

export type KeyBindings = Record<KeybindActionId, string[]>;

export interface KeybindPreset {
  readonly id: KeybindPresetId;
  readonly labelZh: string;
  readonly descriptionZh: string;
  readonly bindings: Readonly<Record<KeybindActionId, readonly string[]>>;
}

const digitHotbar = perHotbarSlot((n): readonly string[] => [`Digit${n}`]);

/** What both presets bind alike. */
const sharedKeys = {
  page_prev: ["PageUp"],
  page_next: ["PageDown"],
  ...digitHotbar,
  open_bag: ["KeyB"],
  open_trainer: ["KeyC"],
  open_guild: ["KeyG"],
  open_incubator: ["KeyI"],
  open_codex: ["KeyN"],
  open_gtl: ["KeyP"],
  open_friendlist: ["KeyV"],
  screenshot: ["F11"],
  hide_gui: ["F12"],
} as const;

export const keybindPresets: readonly KeybindPreset[] = [
  {
    id: "varnmmo_classic",
    labelZh: "Varnmmo 经典（默认）",
    descriptionZh: "方向键移动，Z/X/S/A 为 A/B/X/Y，D 为游戏菜单，W/Shift/Space 未绑定",
    bindings: {
      key_a: ["KeyZ"],
      key_b: ["KeyX"],
      key_x: ["KeyS"],
      key_y: ["KeyA"],
      up: ["ArrowUp"],
      down: ["ArrowDown"],
      left: ["ArrowLeft"],
      right: ["ArrowRight"],
      open_gamemenu: ["KeyD"],
      ...sharedKeys,
    },
  },
  {
    id: "wasd_modern",
    labelZh: "WASD 现代预设",
    descriptionZh: "WASD 与方向键均可移动，Z/Space 确认，Esc 打开游戏菜单",
    bindings: {
      key_a: ["KeyZ", "Space"],
      key_b: ["KeyX"],
      key_x: [],
      key_y: [],
      up: ["ArrowUp", "KeyW"],
      down: ["ArrowDown", "KeyS"],
      left: ["ArrowLeft", "KeyA"],
      right: ["ArrowRight", "KeyD"],
      open_gamemenu: ["Escape"],
      ...sharedKeys,
    },
  },
];

function presetOf(id: KeybindPresetId): KeybindPreset {
  return keybindPresets.find((preset) => preset.id === id) ?? (keybindPresets[0] as KeybindPreset);
}

const keyCode = text({ min: 1, max: 32 });
const classic = presetOf("varnmmo_classic");

const bindingsShape = () =>
  Object.fromEntries(
    keybindActionIds.map((id) => [id, z.array(keyCode).max(2).default(() => [...classic.bindings[id]])]),
  ) as Record<KeybindActionId, z.ZodDefault<z.ZodArray<typeof keyCode>>>;

/** A missing action takes the classic keys, a missing table the whole classic set. */
export const keybindingConfigSchema = onFirstUse(() => record({
  presetId: KeybindPresetId.schema.default("varnmmo_classic"),
  bindings: record(bindingsShape()).prefault({}),
}));
export type KeybindingConfig = RecordOf<typeof keybindingConfigSchema>;

/** A fresh configuration: the preset's id and a copy of each of its lists, in action order. */
export function createPresetKeybindings(presetId: KeybindPresetId): KeybindingConfig {
  const preset = presetOf(presetId);
  const bindings = Object.fromEntries(keybindActionIds.map((id) => [id, [...preset.bindings[id]]])) as KeyBindings;
  return { presetId: preset.id, bindings };
}

// ---------------------------------------------------------------- validation

export type KeybindValidationCode = "FORBIDDEN_DIGIT" | "CONFLICT" | "REQUIRED_UNBOUND";

export type KeybindValidation =
  | { readonly ok: true }
  | {
      readonly ok: false;
      readonly code: KeybindValidationCode;
      readonly actionId: KeybindActionId;
      readonly keyCode?: string;
      readonly conflictActionId?: KeybindActionId;
      readonly message: string;
    };

const accepted: KeybindValidation = { ok: true };
const digitKeys = new Set(Object.values(digitHotbar).flat());

function isForbiddenDigit(action: KeybindAction, code: string): boolean {
  return action.forbidDigitHotbar && digitKeys.has(code);
}

/** Checks one key about to be put into one slot (0 main, 1 second) of one action. */
export function validateKeyAssignment(
  config: KeybindingConfig,
  actionId: KeybindActionId,
  slot: 0 | 1,
  code: string,
): KeybindValidation {
  const keyCode = code.trim();
  if (keyCode === "") return accepted;
  const action = actionsById.get(actionId) as KeybindAction;
  const key = formatKeyCode(keyCode);
  if (isForbiddenDigit(action, keyCode)) {
    return {
      ok: false,
      code: "FORBIDDEN_DIGIT",
      actionId,
      keyCode,
      message: `「${action.labelZh}」属于功能键，不可改绑为数字快捷键 ${key}（1–9 保留给通用热键栏）。`,
    };
  }
  for (const holder of keybindActions) {
    const index = config.bindings[holder.id].findIndex(
      (held, heldSlot) => held === keyCode && !(holder.id === actionId && heldSlot === slot),
    );
    if (index >= 0) {
      return {
        ok: false,
        code: "CONFLICT",
        actionId,
        keyCode,
        conflictActionId: holder.id,
        message: `按键 ${key} 已被「${holder.labelZh}」占用，请先解绑或更换其他按键。`,
      };
    }
  }
  return accepted;
}

/** Checks a whole configuration before it is saved; the first failure in action order wins. */
export function validateKeybindingConfig(config: KeybindingConfig): KeybindValidation {
  const holders = new Map<string, KeybindAction>();
  for (const action of keybindActions) {
    const codes = config.bindings[action.id].map((code) => code.trim()).filter((code) => code !== "");
    if (action.required && codes.length === 0) {
      return {
        ok: false,
        code: "REQUIRED_UNBOUND",
        actionId: action.id,
        message: `无法保存设置, "${action.labelZh}"键未绑定.`,
      };
    }
    for (const keyCode of codes) {
      const key = formatKeyCode(keyCode);
      if (isForbiddenDigit(action, keyCode)) {
        return {
          ok: false,
          code: "FORBIDDEN_DIGIT",
          actionId: action.id,
          keyCode,
          message: `「${action.labelZh}」属于功能键，不可绑定 ${key}。`,
        };
      }
      const holder = holders.get(keyCode);
      if (holder) {
        return {
          ok: false,
          code: "CONFLICT",
          actionId: action.id,
          keyCode,
          conflictActionId: holder.id,
          message: `按键 ${key} 同时绑定了「${holder.labelZh}」与「${action.labelZh}」。`,
        };
      }
      holders.set(keyCode, action);
    }
  }
  return accepted;
}

// ---------------------------------------------------------------- labels and lookup

const keyLabels = new Map<string, string>([
  ["ArrowUp", "↑"],
  ["ArrowDown", "↓"],
  ["ArrowLeft", "←"],
  ["ArrowRight", "→"],
  ["PageUp", "PgUp"],
  ["PageDown", "PgDn"],
  ["Space", "Space"],
  ["Escape", "Esc"],
  ["Enter", "Enter"],
  ["Backspace", "Backspace"],
  ["Tab", "Tab"],
  ["ShiftLeft", "L-Shift"],
  ["ShiftRight", "R-Shift"],
  ["ControlLeft", "L-Ctrl"],
  ["ControlRight", "R-Ctrl"],
  ["AltLeft", "L-Alt"],
  ["AltRight", "R-Alt"],
]);

/** The short label of a key code shown on buttons and in messages. */
export function formatKeyCode(code: string): string {
  if ((code.length === 4 && code.startsWith("Key")) || (code.length === 6 && code.startsWith("Digit"))) {
    return code.slice(-1);
  }
  return keyLabels.get(code) ?? code;
}

/** Key code to action; a code bound twice goes to the earlier action. */
export function buildCodeToActionMap(config: KeybindingConfig): Map<string, KeybindActionId> {
  const map = new Map<string, KeybindActionId>();
  for (const id of keybindActionIds) {
    for (const code of config.bindings[id]) {
      if (code !== "" && !map.has(code)) map.set(code, id);
    }
  }
  return map;
}

// ---------------------------------------------------------------- storage

export const keybindingsStorageKey = "game-varnok:keybindings:v1";
const storedKeybindings = schemaRecord(keybindingsStorageKey, keybindingConfigSchema);

/** The stored configuration, or the classic preset when there is none or it does not validate. */
export function loadKeybindings(): KeybindingConfig {
  return loadLocalRecord(storedKeybindings, () => createPresetKeybindings("varnmmo_classic"));
}

/** Writes the schema-checked record; the game rules are the settings dialog's to apply first. */
export function saveKeybindings(config: KeybindingConfig): WriteOutcome<KeybindingConfig> {
  return writeLocalRecord(storedKeybindings, config);
}

export function clearKeybindings(): void {
  removeLocalRecord(storedKeybindings);
}
