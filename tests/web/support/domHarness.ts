/** Mounting and querying panels in the DOM tests (happy-dom, react-dom/client, act). */
import { act, type ReactElement } from "react";
import { createRoot, type Root } from "react-dom/client";
import { InputManager } from "../../../web/overworld/inputManager";
import { createPresetKeybindings } from "../../../web/overworld/keybindings";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Mounted {
  readonly container: HTMLElement;
  rerender(element: ReactElement): void;
  unmount(): void;
}

const mountedRoots = new Set<Root>();
/** The page's input manager, as the root component attaches it: it hands Escape to the top dialog. */
let detachInput: (() => void) | undefined;

export function mount(element: ReactElement): Mounted {
  detachInput ??= new InputManager(createPresetKeybindings("varnmmo_classic")).attach(window);
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  mountedRoots.add(root);
  act(() => root.render(element));
  return {
    container,
    rerender: (next) => act(() => root.render(next)),
    unmount: () => {
      act(() => root.unmount());
      mountedRoots.delete(root);
      container.remove();
    },
  };
}

/** Unmounts whatever a test left mounted. */
export function unmountAll(): void {
  for (const root of mountedRoots) act(() => root.unmount());
  mountedRoots.clear();
  detachInput?.();
  detachInput = undefined;
  document.body.innerHTML = "";
}

const normalised = (text: string | null): string => (text ?? "").replace(/\s+/g, " ").trim();

/** Buttons whose text (or title) equals or, with a pattern, matches. */
export function buttons(scope: ParentNode, name?: string | RegExp): HTMLButtonElement[] {
  const all = [...scope.querySelectorAll("button")];
  if (name === undefined) return all;
  return all.filter((button) => {
    const text = normalised(button.textContent);
    return typeof name === "string" ? text === name : name.test(text);
  });
}

export function button(scope: ParentNode, name: string | RegExp): HTMLButtonElement {
  const found = buttons(scope, name);
  if (found.length !== 1) throw new Error(`expected one button ${String(name)}, found ${found.length}`);
  return found[0] as HTMLButtonElement;
}

export function click(element: Element): void {
  act(() => {
    (element as HTMLElement).click();
  });
}

export function pressKey(target: EventTarget, code: string): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { code, key: code, bubbles: true, cancelable: true });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

export const textOf = (element: Element | null): string => normalised(element?.textContent ?? null);

/** Types into a field or picks an option the way a user does, so React's change handlers run. */
export function typeText(element: HTMLInputElement | HTMLSelectElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), "value")?.set;
  act(() => {
    setter?.call(element, value);
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
  });
}
