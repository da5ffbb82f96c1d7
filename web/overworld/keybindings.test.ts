import { describe, expect, it, vi } from "vitest";
import { fullStorage, refusingStorage, useMemoryLocalStorage } from "../../tests/web/support/memoryStorage";
import {
  buildCodeToActionMap,
  clearKeybindings,
  createPresetKeybindings,
  deferredActionNotice,
  formatKeyCode,
  keybindActionIds,
  keybindActions,
  keybindingsStorageKey,
  keybindPresets,
  loadKeybindings,
  saveKeybindings,
  validateKeyAssignment,
  validateKeybindingConfig,
  type KeybindActionId,
  type KeybindingConfig,
} from "./keybindings";

function classicWith(changes: Partial<Record<KeybindActionId, readonly string[]>>): KeybindingConfig {
  const config = createPresetKeybindings("varnmmo_classic");
  for (const [id, codes] of Object.entries(changes)) config.bindings[id as KeybindActionId] = [...codes];
  return config;
}

describe("actions and presets", () => {
  it("lists the 29 actions in their fixed order with their rules", () => {
    expect(keybindActionIds).toHaveLength(29);
    expect(keybindActions.map((a) => a.id)).toEqual(keybindActionIds);
    expect(keybindActions.filter((a) => a.required).map((a) => a.id)).toEqual(["key_a", "up", "down", "left", "right"]);
    expect(keybindActions.filter((a) => a.forbidDigitHotbar).map((a) => a.id)).toEqual(keybindActionIds.slice(19));
    expect(keybindActions.filter((a) => a.deferredPhaseLabel === "二期").map((a) => a.id)).toEqual(["open_incubator", "open_gtl"]);
    expect(keybindActions.find((a) => a.id === "open_codex")).not.toHaveProperty("stringId");
    expect(keybindActions.find((a) => a.id === "hotbar_7")).toMatchObject({ labelZh: "快捷键槽 7", stringId: 1306 });
  });

  it("tells what a deferred action will open and when", () => {
    expect(deferredActionNotice("open_gtl")).toBe("「交易行（GTL）」功能将在二期开放。");
    expect(deferredActionNotice("open_incubator")).toBe("「孵蛋器」功能将在二期开放。");
    expect(deferredActionNotice("open_bag")).toBeUndefined();
  });

  it("gives fresh copies of a preset, one list per action in action order", () => {
    const first = createPresetKeybindings("wasd_modern");
    first.bindings.up.push("KeyQ");
    const second = createPresetKeybindings("wasd_modern");
    expect(second.presetId).toBe("wasd_modern");
    expect(Object.keys(second.bindings)).toEqual(keybindActionIds);
    expect(second.bindings.up).toEqual(["ArrowUp", "KeyW"]);
    expect(second.bindings.key_x).toEqual([]);
    expect(keybindPresets.map((p) => p.labelZh)).toEqual(["Varnmmo 经典（默认）", "WASD 现代预设"]);
  });

  it("accepts both presets as they stand", () => {
    for (const preset of keybindPresets) {
      expect(validateKeybindingConfig(createPresetKeybindings(preset.id))).toEqual({ ok: true });
    }
  });
});

describe("validateKeyAssignment", () => {
  it.each([
    ["Digit3 on open_bag", "open_bag", 0, "Digit3", {
      ok: false, code: "FORBIDDEN_DIGIT", actionId: "open_bag", keyCode: "Digit3",
      message: "「背包」属于功能键，不可改绑为数字快捷键 3（1–9 保留给通用热键栏）。",
    }],
    ["Digit3 on key_x", "key_x", 0, "Digit3", {
      ok: false, code: "CONFLICT", actionId: "key_x", keyCode: "Digit3", conflictActionId: "hotbar_3",
      message: "按键 3 已被「快捷键槽 3」占用，请先解绑或更换其他按键。",
    }],
    ["the main key into the second slot of the same action", "key_a", 1, "KeyZ", {
      ok: false, code: "CONFLICT", actionId: "key_a", keyCode: "KeyZ", conflictActionId: "key_a",
      message: "按键 Z 已被「A 键（确认 / 交互）」占用，请先解绑或更换其他按键。",
    }],
    ["a trimmed code", "key_y", 0, " ArrowUp ", {
      ok: false, code: "CONFLICT", actionId: "key_y", keyCode: "ArrowUp", conflictActionId: "up",
      message: "按键 ↑ 已被「向上移动」占用，请先解绑或更换其他按键。",
    }],
    ["Digit0 on open_bag", "open_bag", 0, "Digit0", { ok: true }],
    ["the key already in the slot being edited", "key_a", 0, "KeyZ", { ok: true }],
    ["an empty code", "open_bag", 0, "  ", { ok: true }],
    ["a free key", "key_b", 1, "Backspace", { ok: true }],
  ] as const)("%s", (_, action, slot, code, result) => {
    expect(validateKeyAssignment(createPresetKeybindings("varnmmo_classic"), action, slot, code)).toEqual(result);
  });
});

describe("validateKeybindingConfig", () => {
  it.each([
    ["no key for up", { up: [] }, {
      ok: false, code: "REQUIRED_UNBOUND", actionId: "up", message: '无法保存设置, "向上移动"键未绑定.',
    }],
    ["only blank keys for key_a", { key_a: [" ", ""] }, {
      ok: false, code: "REQUIRED_UNBOUND", actionId: "key_a", message: '无法保存设置, "A 键（确认 / 交互）"键未绑定.',
    }],
    ["a digit on the screenshot action", { screenshot: ["F11", "Digit9"], hotbar_9: [] }, {
      ok: false, code: "FORBIDDEN_DIGIT", actionId: "screenshot", keyCode: "Digit9", message: "「截图」属于功能键，不可绑定 9。",
    }],
    ["one key on two actions", { open_bag: ["KeyZ"] }, {
      ok: false, code: "CONFLICT", actionId: "open_bag", keyCode: "KeyZ", conflictActionId: "key_a",
      message: "按键 Z 同时绑定了「A 键（确认 / 交互）」与「背包」。",
    }],
    ["one key twice in one list", { key_b: ["KeyX", "KeyX"] }, {
      ok: false, code: "CONFLICT", actionId: "key_b", keyCode: "KeyX", conflictActionId: "key_b",
      message: "按键 X 同时绑定了「B 键（取消）」与「B 键（取消）」。",
    }],
    ["the first failure in action order", { key_y: ["KeyZ"], down: [] }, {
      ok: false, code: "CONFLICT", actionId: "key_y", keyCode: "KeyZ", conflictActionId: "key_a",
      message: "按键 Z 同时绑定了「A 键（确认 / 交互）」与「Y 键」。",
    }],
    ["Digit0 on a panel", { open_bag: ["Digit0"] }, { ok: true }],
  ] as const)("%s", (_, changes, result) => {
    expect(validateKeybindingConfig(classicWith(changes))).toEqual(result);
  });
});

describe("formatKeyCode", () => {
  it.each([
    ["KeyZ", "Z"],
    ["Digit7", "7"],
    ["Digit0", "0"],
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
    ["Numpad1", "Numpad1"],
    ["Keyboard", "Keyboard"],
    ["F11", "F11"],
  ])("%s is %s", (code, label) => {
    expect(formatKeyCode(code)).toBe(label);
  });
});

describe("buildCodeToActionMap", () => {
  it("maps every key, the earlier action winning a code bound twice", () => {
    const map = buildCodeToActionMap(classicWith({ key_b: ["KeyZ", ""], open_bag: ["KeyB", "KeyZ"] }));
    expect(map.get("KeyZ")).toBe("key_a");
    expect(map.get("KeyB")).toBe("open_bag");
    expect(map.has("")).toBe(false);
    const wasd = buildCodeToActionMap(createPresetKeybindings("wasd_modern"));
    expect([wasd.get("KeyS"), wasd.get("Escape"), wasd.get("Space")]).toEqual(["down", "open_gamemenu", "key_a"]);
  });
});

describe("stored keybindings", () => {
  const storage = useMemoryLocalStorage();

  const classic = createPresetKeybindings("varnmmo_classic");

  it.each([
    ["nothing stored", null],
    ["text that is not JSON", "{presetId"],
    ["a foreign record", '["KeyZ"]'],
    ["an unknown preset", '{"presetId":"arcade"}'],
    ["a third code for an action", '{"bindings":{"up":["ArrowUp","KeyW","KeyI"]}}'],
    ["a code of 33 characters", `{"bindings":{"up":["${"K".repeat(33)}"]}}`],
    ["an empty code", '{"bindings":{"up":[""]}}'],
    ["a code that is not text", '{"bindings":{"up":[38]}}'],
  ])("loads the classic preset from %s", (_, text) => {
    if (text !== null) storage().setItem(keybindingsStorageKey, text);
    expect(loadKeybindings()).toEqual(classic);
  });

  it("loads the classic preset when storage cannot be used", () => {
    vi.stubGlobal("localStorage", refusingStorage());
    expect(loadKeybindings()).toEqual(classic);
    vi.stubGlobal("localStorage", undefined);
    expect(loadKeybindings()).toEqual(classic);
  });

  it("fills missing actions from the classic preset and drops unknown keys", () => {
    storage().setItem(keybindingsStorageKey, '{"presetId":"wasd_modern","bindings":{"up":["KeyW"],"jump":["Space"]},"v":2}');
    expect(loadKeybindings()).toEqual({ presetId: "wasd_modern", bindings: { ...classic.bindings, up: ["KeyW"] } });
    storage().setItem(keybindingsStorageKey, "{}");
    expect(loadKeybindings()).toEqual(classic);
  });

  it("saves the record and reads it back", () => {
    const wasd = createPresetKeybindings("wasd_modern");
    expect(saveKeybindings(wasd)).toMatchObject({ ok: true, stored: true });
    expect(JSON.parse(storage().getItem(keybindingsStorageKey) ?? "")).toEqual(wasd);
    expect(loadKeybindings()).toEqual(wasd);
    clearKeybindings();
    expect(storage().items.size).toBe(0);
  });

  it("writes nothing for a record outside the schema and reports a full storage", () => {
    storage().setItem(keybindingsStorageKey, "kept");
    expect(saveKeybindings(classicWith({ up: ["A", "B", "C"] }))).toEqual({ ok: false, reason: "invalid" });
    expect(storage().getItem(keybindingsStorageKey)).toBe("kept");
    vi.stubGlobal("localStorage", fullStorage());
    expect(saveKeybindings(classic)).toMatchObject({ ok: false, reason: "refused" });
  });
});
