// @vitest-environment happy-dom
import { act, useState } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { EscapeGuardStack, useEscapeGuard } from "./escapeGuard";
import { InputManager, type InputCallbacks, type ModalId } from "./inputManager";
import { createPresetKeybindings, type KeybindPresetId } from "./keybindings";

interface Press {
  code: string;
  repeat?: boolean;
  ctrlKey?: boolean;
  target?: EventTarget;
}

function keyDown({ code, repeat = false, ctrlKey = false, target = window }: Press): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { code, repeat, ctrlKey, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

function keyUp(code: string): void {
  window.dispatchEvent(new KeyboardEvent("keyup", { code, bubbles: true, cancelable: true }));
}

function setUp(preset: KeybindPresetId = "varnmmo_classic", guards = new EscapeGuardStack()) {
  const calls = {
    held: vi.fn<NonNullable<InputCallbacks["onHeldMovementChange"]>>(),
    overworld: vi.fn<NonNullable<InputCallbacks["onOverworldAction"]>>(),
    modal: vi.fn<NonNullable<InputCallbacks["onModalAction"]>>(),
    captured: vi.fn<NonNullable<InputCallbacks["onCaptureKeyCode"]>>(),
    cancelled: vi.fn<NonNullable<InputCallbacks["onCaptureCancel"]>>(),
  };
  const manager = new InputManager(
    createPresetKeybindings(preset),
    {
      onHeldMovementChange: calls.held,
      onOverworldAction: calls.overworld,
      onModalAction: calls.modal,
      onCaptureKeyCode: calls.captured,
      onCaptureCancel: calls.cancelled,
    },
    guards,
  );
  detachers.push(manager.attach(window));
  return { manager, calls, guards };
}

const detachers: (() => void)[] = [];

afterEach(() => {
  for (const detach of detachers.splice(0)) detach();
  document.body.innerHTML = "";
});

const overworldActions = (calls: ReturnType<typeof setUp>["calls"]) => calls.overworld.mock.calls.map(([action]) => action);
const modalActions = (calls: ReturnType<typeof setUp>["calls"]) =>
  calls.modal.mock.calls.map(([modal, action]) => `${modal}:${action}`);

describe("overworld keys", () => {
  it("turns codes into actions and stops the defaults the game replaces", () => {
    const { calls } = setUp();
    const keyA = keyDown({ code: "KeyZ" });
    const bag = keyDown({ code: "KeyB" });
    const shot = keyDown({ code: "F11" });
    keyDown({ code: "KeyZ", repeat: true });
    keyDown({ code: "KeyQ" });
    keyDown({ code: "KeyZ", ctrlKey: true });
    expect(overworldActions(calls)).toEqual(["key_a", "open_bag", "screenshot"]);
    expect([keyA.defaultPrevented, bag.defaultPrevented, shot.defaultPrevented]).toEqual([true, false, true]);
  });

  it("reports where each key went", () => {
    const { manager } = setUp();
    const result = (code: string) => manager.handleKeyDown(new KeyboardEvent("keydown", { code, cancelable: true }));
    expect(["KeyZ", "KeyQ", "ArrowUp"].map(result)).toEqual(["overworld", "ignored", "overworld"]);
    manager.setModalStack(["battle"]);
    expect(["Digit1", "KeyB", "Escape"].map(result)).toEqual(["modal", "ignored", "modal"]);
  });

  it.each<[string, { capturing?: boolean; typing?: boolean; guarded?: boolean; ctrlKey?: boolean }, string, string]>([
    ["capture mode before a text field", { capturing: true, typing: true }, "capturing", "cancelled"],
    ["capture mode before a dialog's guard", { capturing: true, guarded: true }, "capturing", "cancelled"],
    ["a text field before a dialog's guard and the modal", { typing: true, guarded: true }, "text_input", "nothing"],
    ["a held Control before the modal", { ctrlKey: true }, "ignored", "nothing"],
    ["a dialog's guard before the modal", { guarded: true }, "modal", "guard"],
    ["the modal last", {}, "modal", "settings:escape"],
  ])("takes Escape in this order: %s", (_, state, disposition, receiver) => {
    const { manager, calls, guards } = setUp();
    const guard = vi.fn();
    manager.setModalStack(["settings"]);
    if (state.capturing) manager.setCapturingKeybind(true);
    if (state.guarded) guards.push(guard);
    if (state.typing) document.body.appendChild(document.createElement("input")).focus();
    const event = new KeyboardEvent("keydown", { code: "Escape", ctrlKey: state.ctrlKey ?? false, cancelable: true });
    expect(manager.handleKeyDown(event)).toBe(disposition);
    const received = [
      ...(calls.cancelled.mock.calls.length > 0 ? ["cancelled"] : []),
      ...(guard.mock.calls.length > 0 ? ["guard"] : []),
      ...modalActions(calls),
    ];
    expect(received).toEqual(receiver === "nothing" ? [] : [receiver]);
  });

  it("with the modern preset moves down on KeyS and opens the game menu on Escape", () => {
    const { manager, calls } = setUp("wasd_modern");
    keyDown({ code: "KeyS" });
    expect(manager.getHeldMovement()).toEqual({ up: false, down: true, left: false, right: false });
    keyDown({ code: "Escape" });
    expect(overworldActions(calls)).toEqual(["open_gamemenu"]);
    manager.setModalStack(["rpg_panel"]);
    keyDown({ code: "Escape" });
    expect(modalActions(calls)).toEqual(["rpg_panel:escape"]);
  });
});

describe("held directions", () => {
  it("holds a direction once, releases it on key up, and reports each change", () => {
    const { manager, calls } = setUp();
    const down = keyDown({ code: "ArrowUp" });
    keyDown({ code: "ArrowUp", repeat: true });
    keyDown({ code: "ArrowLeft" });
    expect(down.defaultPrevented).toBe(true);
    expect(manager.getHeldMovement()).toEqual({ up: true, down: false, left: true, right: false });
    keyUp("ArrowUp");
    keyUp("ArrowDown");
    expect(calls.held.mock.calls.map(([held]) => held)).toEqual([
      { up: true, down: false, left: false, right: false },
      { up: true, down: false, left: true, right: false },
      { up: false, down: false, left: true, right: false },
    ]);
    expect(calls.overworld).not.toHaveBeenCalled();
  });

  it("releases every direction when the window loses focus, but not when an element does", () => {
    const { manager, calls } = setUp();
    const button = document.body.appendChild(document.createElement("button"));
    keyDown({ code: "ArrowRight" });
    button.dispatchEvent(new FocusEvent("blur"));
    expect(manager.getHeldMovement().right).toBe(true);
    window.dispatchEvent(new FocusEvent("blur"));
    expect(manager.getHeldMovement().right).toBe(false);
    window.dispatchEvent(new FocusEvent("blur"));
    expect(calls.held).toHaveBeenCalledTimes(2);
  });

  it.each<[string, (manager: InputManager) => void]>([
    ["a new configuration", (m) => m.updateConfig(createPresetKeybindings("wasd_modern"))],
    ["capture mode", (m) => m.setCapturingKeybind(true)],
    ["an open modal", (m) => m.setModalStack(["dialog"])],
    ["detaching", (m) => m.detach()],
  ])("releases every direction on %s", (_, change) => {
    const { manager, calls } = setUp();
    keyDown({ code: "ArrowDown" });
    change(manager);
    expect(manager.getHeldMovement()).toEqual({ up: false, down: false, left: false, right: false });
    expect(calls.held).toHaveBeenLastCalledWith({ up: false, down: false, left: false, right: false });
  });
});

describe("text fields", () => {
  it.each([
    ["an input", () => document.createElement("input")],
    ["a text area", () => document.createElement("textarea")],
    ["a select box", () => document.createElement("select")],
  ])("leaves keys typed into %s to the field and releases held directions", (_, make) => {
    const { manager, calls } = setUp();
    keyDown({ code: "ArrowUp" });
    const field = document.body.appendChild(make());
    field.focus();
    const typed = keyDown({ code: "ArrowUp", target: field });
    const letter = keyDown({ code: "KeyZ", target: field });
    expect([typed.defaultPrevented, letter.defaultPrevented]).toEqual([false, false]);
    expect(manager.getHeldMovement().up).toBe(false);
    expect(calls.overworld).not.toHaveBeenCalled();
    expect(manager.handleKeyDown(new KeyboardEvent("keydown", { code: "KeyB" }))).toBe("text_input");
  });

  it.each([
    ["text", "text_input"],
    ["search", "text_input"],
    ["password", "text_input"],
    ["email", "text_input"],
    ["url", "text_input"],
    ["tel", "text_input"],
    ["number", "text_input"],
    ["", "text_input"],
    ["checkbox", "modal"],
    ["radio", "modal"],
    ["range", "modal"],
    ["button", "modal"],
    ["submit", "modal"],
    ["reset", "modal"],
    ["color", "modal"],
  ])("an input of type %o after a click: Escape and key_b give %s", (type, disposition) => {
    const { manager, calls } = setUp();
    manager.setModalStack(["settings"]);
    const field = document.body.appendChild(document.createElement("input"));
    if (type !== "") field.type = type;
    field.focus();
    const dispositions = ["Escape", "KeyX"].map((code) => {
      const event = new KeyboardEvent("keydown", { code, bubbles: true, cancelable: true });
      Object.defineProperty(event, "target", { value: field });
      return manager.handleKeyDown(event);
    });
    expect(dispositions).toEqual([disposition, disposition]);
    expect(modalActions(calls)).toEqual(disposition === "modal" ? ["settings:escape", "settings:key_b"] : []);
  });

  it("treats an editable element as a text field", () => {
    const { manager } = setUp();
    const editable = document.body.appendChild(document.createElement("div"));
    editable.contentEditable = "true";
    const event = new KeyboardEvent("keydown", { code: "KeyZ", bubbles: true });
    Object.defineProperty(event, "target", { value: editable });
    expect(manager.handleKeyDown(event)).toBe("text_input");
  });
});

describe("modals", () => {
  it("gives the battle only its actions, digits as hotbar slots", () => {
    const { manager, calls } = setUp();
    manager.setModalStack(["rpg_panel", "battle"]);
    const bag = keyDown({ code: "KeyB" });
    const digit = keyDown({ code: "Digit3" });
    keyDown({ code: "ArrowUp" });
    keyDown({ code: "F12" });
    keyDown({ code: "Digit3", repeat: true });
    expect(modalActions(calls)).toEqual(["battle:hotbar_3", "battle:up", "battle:hide_gui"]);
    expect([bag.defaultPrevented, digit.defaultPrevented]).toEqual([false, true]);
    expect(manager.getHeldMovement().up).toBe(false);
    expect(calls.overworld).not.toHaveBeenCalled();
  });

  it.each<ModalId>(["settings", "rpg_panel", "dialog"])("gives %s only B, screenshot and Escape", (modal) => {
    const { manager, calls } = setUp();
    manager.setModalStack(["battle", modal]);
    const typed = ["KeyZ", "ArrowUp", "Digit1", "KeyX", "F11", "Escape", "KeyD"].map((code) => keyDown({ code }));
    expect(modalActions(calls)).toEqual([`${modal}:key_b`, `${modal}:screenshot`, `${modal}:escape`]);
    expect(typed.map((event) => event.defaultPrevented)).toEqual([false, false, false, true, true, true, false]);
    expect(manager.getTopModal()).toBe(modal);
  });

  it("takes a copy of the stack", () => {
    const { manager } = setUp();
    const stack: ModalId[] = ["settings"];
    manager.setModalStack(stack);
    stack.length = 0;
    expect(manager.getTopModal()).toBe("settings");
    manager.setModalStack([]);
    expect(manager.getTopModal()).toBeUndefined();
  });
});

describe("capture mode", () => {
  it("records keys for the settings dialog and keeps them from the game and the page", () => {
    const { manager, calls } = setUp();
    const later = vi.fn();
    window.addEventListener("keydown", later);
    manager.setModalStack(["settings"]);
    manager.setCapturingKeybind(true);
    const shift = keyDown({ code: "ShiftLeft" });
    keyDown({ code: "KeyQ" });
    keyDown({ code: "KeyQ", repeat: true });
    keyDown({ code: "Escape" });
    window.removeEventListener("keydown", later);
    expect(shift.defaultPrevented).toBe(true);
    expect(calls.captured.mock.calls).toEqual([["KeyQ"]]);
    expect(calls.cancelled).toHaveBeenCalledOnce();
    expect(calls.modal).not.toHaveBeenCalled();
    expect(later).not.toHaveBeenCalled();
    manager.setCapturingKeybind(false);
    expect(manager.isCapturingKeybind()).toBe(false);
    keyDown({ code: "Escape" });
    expect(modalActions(calls)).toEqual(["settings:escape"]);
  });
});

describe("attaching", () => {
  it("listens once per target and stops after detaching", () => {
    const { manager, calls } = setUp();
    manager.attach(window);
    keyDown({ code: "KeyZ" });
    manager.detach();
    keyDown({ code: "KeyZ" });
    expect(calls.overworld).toHaveBeenCalledOnce();
  });

  it("moves to a new target and takes new callbacks and keys", () => {
    const { manager, calls } = setUp();
    const panel = document.body.appendChild(document.createElement("div"));
    manager.attach(panel);
    keyDown({ code: "KeyZ" });
    const overworld = vi.fn();
    manager.updateCallbacks({ onOverworldAction: overworld });
    manager.updateConfig(createPresetKeybindings("wasd_modern"));
    keyDown({ code: "Space", target: panel });
    expect(calls.overworld).not.toHaveBeenCalled();
    expect(overworld.mock.calls.map(([action]) => action)).toEqual(["key_a"]);
    expect(manager.getConfig().presetId).toBe("wasd_modern");
  });
});

describe("Escape claimed by a dialog over a panel", () => {
  beforeEach(() => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  });

  it("goes to the newest guard alone, then to the modal once the guards are gone", () => {
    const { manager, calls, guards } = setUp();
    manager.setModalStack(["rpg_panel", "settings"]);
    const confirmation = vi.fn();
    const releaseSummary = guards.push(vi.fn());
    const releaseConfirmation = guards.push(confirmation);
    const escape = keyDown({ code: "Escape" });
    keyDown({ code: "Escape", repeat: true });
    expect(confirmation).toHaveBeenCalledOnce();
    expect(escape.defaultPrevented).toBe(true);
    releaseConfirmation();
    releaseConfirmation();
    releaseSummary();
    keyDown({ code: "KeyX" });
    keyDown({ code: "Escape" });
    expect(modalActions(calls)).toEqual(["settings:key_b", "settings:escape"]);
  });

  it("closes the monster summary over the hub with one Escape and the hub with the next", async () => {
    const guards = new EscapeGuardStack();
    const { manager } = setUp("varnmmo_classic", guards);
    manager.setModalStack(["rpg_panel"]);

    function Summary({ onClose }: { onClose: () => void }) {
      useEscapeGuard(onClose, true, guards);
      return <div role="dialog">资料</div>;
    }
    function Hub() {
      const [hubOpen, setHubOpen] = useState(true);
      const [summaryOpen, setSummaryOpen] = useState(true);
      manager.updateCallbacks({ onModalAction: (_, action) => action === "escape" && setHubOpen(false) });
      if (!hubOpen) return null;
      return <section aria-label="hub">{summaryOpen && <Summary onClose={() => setSummaryOpen(false)} />}</section>;
    }

    const host = document.body.appendChild(document.createElement("div"));
    const root = createRoot(host);
    await act(async () => root.render(<Hub />));
    expect(host.querySelector('[role="dialog"]')).not.toBeNull();

    await act(async () => void keyDown({ code: "Escape" }));
    expect(host.querySelector('[role="dialog"]')).toBeNull();
    expect(host.querySelector('[aria-label="hub"]')).not.toBeNull();

    await act(async () => void keyDown({ code: "Escape" }));
    expect(host.querySelector('[aria-label="hub"]')).toBeNull();
    await act(async () => root.unmount());
  });
});
