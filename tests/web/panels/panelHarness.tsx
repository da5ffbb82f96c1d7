/**
 * Renders a panel into happy-dom against the stand-in server on loopback and drives it the way a
 * player does: typing, clicking, waiting for the server's answers.
 */
import type { ReactElement } from "react";
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterAll, afterEach, beforeAll, beforeEach, expect, vi } from "vitest";
import { endpointOverrideStorageKey } from "../../../web/net/endpoint";
import { startStandInServer, type RecordedRequest, type StandInServer } from "../../server/standInServer";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function pointClientAt(server: StandInServer): void {
  localStorage.setItem(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: "" }));
}

let root: Root | undefined;

/** One stand-in server for the test file; each test starts with an empty request log and no panel. */
export function withStandInServer(): { readonly server: StandInServer } {
  const holder = {} as { server: StandInServer };
  beforeAll(async () => {
    holder.server = await startStandInServer();
  });
  afterAll(async () => {
    await holder.server.stop();
  });
  beforeEach(() => {
    pointClientAt(holder.server);
    holder.server.requests.length = 0;
  });
  afterEach(unmountPanel);
  return holder;
}

export async function mount(element: ReactElement): Promise<void> {
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  await act(async () => root?.render(element));
}

export async function unmountPanel(): Promise<void> {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.replaceChildren();
}

/** Lets answers arrive and renders them, until the check holds. */
export async function until(check: () => boolean, what = "the expected page"): Promise<void> {
  for (let round = 0; round < 150; round += 1) {
    if (check()) return;
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 10));
    });
  }
  throw new Error(`timed out waiting for ${what}`);
}

export const pageText = (): string => document.body.textContent ?? "";

export async function untilText(text: string): Promise<void> {
  await until(() => pageText().includes(text), `"${text}"`);
}

const visibleText = (element: Element): string => (element.textContent ?? "").trim();

/** The innermost row (list item or block) that shows the text. */
function rowShowing(text: string): Element {
  const rows = [...document.querySelectorAll("li, div")].filter((element) => element.textContent?.includes(text));
  const innermost = rows.reduce<Element | undefined>(
    (best, row) => (best === undefined || best.contains(row) ? row : best),
    undefined,
  );
  if (innermost === undefined) throw new Error(`no row shows "${text}"`);
  return innermost;
}

/** The button whose text (or accessible name) is exactly the label, inside the row that shows rowText. */
export function button(label: string, rowText?: string): HTMLButtonElement {
  const within = rowText === undefined ? document.body : rowShowing(rowText);
  const found = [...within.querySelectorAll("button")].find(
    (candidate) => visibleText(candidate) === label || candidate.getAttribute("aria-label") === label,
  );
  if (found === undefined) throw new Error(`no button "${label}"${rowText === undefined ? "" : ` in row "${rowText}"`}`);
  return found;
}

export function hasButton(label: string, rowText?: string): boolean {
  try {
    button(label, rowText);
    return true;
  } catch {
    return false;
  }
}

export function field(placeholder: string): HTMLInputElement | HTMLTextAreaElement {
  const found = document.querySelector<HTMLInputElement | HTMLTextAreaElement>(`[placeholder="${placeholder}"]`);
  if (found === null) throw new Error(`no field "${placeholder}"`);
  return found;
}

export async function type(placeholder: string, value: string): Promise<void> {
  const input = field(placeholder);
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), "value")?.set;
  await act(async () => {
    setter?.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

/** Clicks within one render: a second click sees the page as the first one did. */
export async function click(target: HTMLElement, times = 1): Promise<void> {
  await act(async () => {
    for (let n = 0; n < times; n += 1) target.click();
  });
}

/** A mouse press that starts on one element and is released over another (the click goes to the second). */
export async function press(downOn: Element, upOn: Element = downOn): Promise<void> {
  await act(async () => {
    downOn.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    upOn.dispatchEvent(new MouseEvent("mouseup", { bubbles: true }));
    upOn.dispatchEvent(new MouseEvent("click", { bubbles: true }));
  });
}

export async function fire(target: EventTarget, event: Event): Promise<void> {
  await act(async () => {
    target.dispatchEvent(event);
  });
}

export function bannerText(): string | undefined {
  return document.querySelector('[role="alert"]')?.textContent ?? undefined;
}

/** The requests after the first `from`, as method, path and body. */
export function sentSince(server: StandInServer, from: number): { method: string; url: string; body: unknown }[] {
  return server.requests.slice(from).map((sent: RecordedRequest) => ({
    method: sent.method,
    url: sent.url,
    body: sent.bodyText === "" ? undefined : (JSON.parse(sent.bodyText) as unknown),
  }));
}

export const toastRecorder = () => vi.fn<(text: string, tone: "info" | "success" | "warning") => void>();

export function expectOnlyToast(recorder: ReturnType<typeof toastRecorder>, text: string, tone: string): void {
  expect(recorder.mock.calls).toEqual([[text, tone]]);
}
