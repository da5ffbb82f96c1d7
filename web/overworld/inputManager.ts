/** Every keyboard event of the game: key codes to actions, held directions, modal routing, key capture. */
import { escapeGuards, type EscapeGuardStack } from "./escapeGuard";
import { buildCodeToActionMap, hotbarActionIds, type KeybindActionId, type KeybindingConfig } from "./keybindings";

export type ModalId = "battle" | "rpg_panel" | "dialog" | "settings";

export type Direction = "up" | "down" | "left" | "right";
export type HeldMovement = Record<Direction, boolean>;

export type KeyDisposition = "capturing" | "text_input" | "ignored" | "modal" | "overworld";

export interface InputCallbacks {
  onHeldMovementChange?(held: HeldMovement): void;
  onOverworldAction?(action: KeybindActionId, event: KeyboardEvent): void;
  onModalAction?(modal: ModalId, action: KeybindActionId | "escape", event: KeyboardEvent): void;
  onCaptureKeyCode?(code: string): void;
  onCaptureCancel?(): void;
}

/** What reaches the battle overlay while it is on top. */
export const battleModalActions: ReadonlySet<KeybindActionId> = new Set<KeybindActionId>([
  "key_a",
  "key_b",
  "up",
  "down",
  "left",
  "right",
  ...hotbarActionIds,
  "screenshot",
  "hide_gui",
]);

/** What reaches the settings, an RPG panel or a dialog while it is on top (besides Escape). */
const panelModalActions: ReadonlySet<KeybindActionId> = new Set<KeybindActionId>(["key_b", "screenshot"]);

/** Never recorded as a binding on their own. */
export const modifierKeyCodes: ReadonlySet<string> = new Set([
  "ShiftLeft",
  "ShiftRight",
  "ControlLeft",
  "ControlRight",
  "AltLeft",
  "AltRight",
  "MetaLeft",
  "MetaRight",
]);

const directions: readonly Direction[] = ["up", "down", "left", "right"];
const noDirectionHeld = (): HeldMovement => ({ up: false, down: false, left: false, right: false });

function isDirection(action: KeybindActionId | undefined): action is Direction {
  return action === "up" || action === "down" || action === "left" || action === "right";
}

/** Actions whose browser default (page scroll, F11 full screen, F12 tools) the game replaces. */
const overworldDefaultsStopped: ReadonlySet<KeybindActionId> = new Set<KeybindActionId>(["screenshot", "hide_gui", "key_a"]);

/** Inputs that take typed text; check boxes, radios, sliders and button-like inputs leave keys to the game. */
const textInputTypes: ReadonlySet<string> = new Set(["text", "search", "password", "email", "url", "tel", "number"]);

export function isTextEntry(element: unknown): boolean {
  if (typeof element !== "object" || element === null || !("tagName" in element)) return false;
  const candidate = element as HTMLElement;
  switch (candidate.tagName) {
    case "INPUT":
      return textInputTypes.has((candidate as HTMLInputElement).type);
    case "TEXTAREA":
    case "SELECT":
      return true;
    default:
      return candidate.isContentEditable === true;
  }
}

function focusedElement(): Element | null {
  return typeof document === "undefined" ? null : document.activeElement;
}

export class InputManager {
  #config: KeybindingConfig;
  #codeToAction: Map<string, KeybindActionId>;
  #capturing = false;
  #modalStack: ModalId[] = [];
  #callbacks: InputCallbacks;
  #held: HeldMovement = noDirectionHeld();
  #attachedTarget: EventTarget | null = null;
  readonly #escapeGuards: EscapeGuardStack;

  constructor(config: KeybindingConfig, callbacks: InputCallbacks = {}, guards: EscapeGuardStack = escapeGuards) {
    this.#config = config;
    this.#codeToAction = buildCodeToActionMap(config);
    this.#callbacks = callbacks;
    this.#escapeGuards = guards;
  }

  readonly #onKeyDown = (event: Event): void => {
    this.handleKeyDown(event as KeyboardEvent);
  };
  readonly #onKeyUp = (event: Event): void => {
    this.handleKeyUp(event as KeyboardEvent);
  };
  readonly #onBlur = (): void => {
    this.clearHeldMovement();
  };

  /** Listens on the target (the page window) in the capture phase; returns the detach function. */
  attach(target: EventTarget): () => void {
    if (this.#attachedTarget !== target) {
      this.detach();
      target.addEventListener("keydown", this.#onKeyDown, true);
      target.addEventListener("keyup", this.#onKeyUp, true);
      // bubble phase: only the window's own blur, not every element losing focus
      target.addEventListener("blur", this.#onBlur);
      this.#attachedTarget = target;
    }
    return () => this.detach();
  }

  detach(): void {
    const target = this.#attachedTarget;
    if (target) {
      target.removeEventListener("keydown", this.#onKeyDown, true);
      target.removeEventListener("keyup", this.#onKeyUp, true);
      target.removeEventListener("blur", this.#onBlur);
      this.#attachedTarget = null;
    }
    this.clearHeldMovement();
  }

  updateCallbacks(callbacks: InputCallbacks): void {
    this.#callbacks = callbacks;
  }

  updateConfig(config: KeybindingConfig): void {
    this.#config = config;
    this.#codeToAction = buildCodeToActionMap(config);
    this.clearHeldMovement();
  }

  getConfig(): KeybindingConfig {
    return this.#config;
  }

  setCapturingKeybind(capturing: boolean): void {
    this.#capturing = capturing;
    if (capturing) this.clearHeldMovement();
  }

  isCapturingKeybind(): boolean {
    return this.#capturing;
  }

  /** Bottom first; the last entry is the modal on top. */
  setModalStack(stack: readonly ModalId[]): void {
    this.#modalStack = [...stack];
    if (stack.length > 0) this.clearHeldMovement();
  }

  getTopModal(): ModalId | undefined {
    return this.#modalStack.at(-1);
  }

  getHeldMovement(): HeldMovement {
    return { ...this.#held };
  }

  clearHeldMovement(): void {
    if (!directions.some((direction) => this.#held[direction])) return;
    this.#held = noDirectionHeld();
    this.#reportHeld();
  }

  handleKeyDown(event: KeyboardEvent): KeyDisposition {
    if (this.#capturing) return this.#capture(event);
    if (isTextEntry(event.target) || isTextEntry(focusedElement())) {
      this.clearHeldMovement();
      return "text_input";
    }
    if (event.ctrlKey || event.metaKey || event.altKey) return "ignored";
    const guard = event.code === "Escape" ? this.#escapeGuards.top() : undefined;
    if (guard) {
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat) guard(event);
      return "modal";
    }
    const action = this.#codeToAction.get(event.code);
    const modal = this.getTopModal();
    if (modal) return this.#routeToModal(modal, action, event);
    if (action === undefined) return "ignored";
    if (isDirection(action)) {
      event.preventDefault();
      this.#setHeld(action, true);
      return "overworld";
    }
    if (overworldDefaultsStopped.has(action)) event.preventDefault();
    if (!event.repeat) this.#callbacks.onOverworldAction?.(action, event);
    return "overworld";
  }

  handleKeyUp(event: KeyboardEvent): void {
    const action = this.#codeToAction.get(event.code);
    if (isDirection(action)) this.#setHeld(action, false);
  }

  #capture(event: KeyboardEvent): KeyDisposition {
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat) return "capturing";
    if (event.code === "Escape") {
      this.#callbacks.onCaptureCancel?.();
    } else if (event.code !== "" && !modifierKeyCodes.has(event.code)) {
      this.#callbacks.onCaptureKeyCode?.(event.code);
    }
    return "capturing";
  }

  #routeToModal(modal: ModalId, action: KeybindActionId | undefined, event: KeyboardEvent): KeyDisposition {
    let routed: KeybindActionId | "escape";
    if (event.code === "Escape") {
      routed = "escape";
    } else if (action !== undefined && (modal === "battle" ? battleModalActions : panelModalActions).has(action)) {
      routed = action;
    } else {
      // left to the modal's own controls
      return "ignored";
    }
    event.preventDefault();
    if (!event.repeat) this.#callbacks.onModalAction?.(modal, routed, event);
    return "modal";
  }

  #setHeld(direction: Direction, held: boolean): void {
    if (this.#held[direction] === held) return;
    this.#held = { ...this.#held, [direction]: held };
    this.#reportHeld();
  }

  #reportHeld(): void {
    this.#callbacks.onHeldMovementChange?.(this.getHeldMovement());
  }
}
