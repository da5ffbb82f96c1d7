/**
 * Renders a panel into happy-dom against the stand-in server on loopback and drives it the way a
 * player does: typing, clicking, waiting for the server's answers.
 */
import type { ReactElement } from "react";
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { expect, vi } from "vitest";
import { endpointOverrideStorageKey } from "../../../web/net/endpoint";
import type { RecordedRequest, StandInServer } from "../../server/standInServer";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function pointClientAt(server: StandInServer): void {
  localStorage.setItem(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: "" }));
}

let root: Root | undefined;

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

/** The button whose text (or accessible name) is exactly the label, inside the row that shows rowText. */
export function button(label: string, rowText?: string): HTMLButtonElement {
  const scope =
    rowText === undefined
      ? [document.body]
      : [...document.querySelectorAll("li, div")].filter(
          (element) => element.textContent?.includes(rowText) && element.querySelectorAll("button").length > 0,
        );
  const within = scope.at(-1) ?? document.body;
  const found = [...within.querySelectorAll("button")].filter(
    (candidate) => visibleText(candidate) === label || candidate.getAttribute("aria-label") === label,
  );
  if (found.length === 0) throw new Error(`no button "${label}"${rowText === undefined ? "" : ` in row "${rowText}"`}`);
  return found[0]!;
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
