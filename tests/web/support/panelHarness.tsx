/**
 * Renders a panel into happy-dom against the stand-in server on loopback and drives it the way a
 * player does: typing, clicking, waiting for the server's answers.
 */
import type { ReactElement } from "react";
import { act } from "react";
import { afterAll, afterEach, beforeAll, beforeEach, expect, it, vi, type Mock } from "vitest";
import { endpointOverrideStorageKey } from "../../../web/net/endpoint";
import type { ToastTone } from "../../../web/net/worldSessionTypes";
import { mount as mountWithInput, unmountAll } from "./domHarness";
import type { FeedbackActions } from "../../../web/ui/feedback";
import { startStandInServer, type RecordedRequest, type StandInServer } from "../../server/standInServer";

export function pointClientAt(server: StandInServer): void {
  localStorage.setItem(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: "" }));
}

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
  afterEach(unmountAll);
  return holder;
}

/** Renders the panel with the page's input manager attached, as the root component does. */
export async function mount(element: ReactElement): Promise<void> {
  mountWithInput(element);
  // the answers already due (none from the network) and the renders they cause
  await act(async () => undefined);
}

/** Loopback answers are quick, but a machine busy with other suites can hold them up for seconds. */
const untilLimitMs = 10_000;

/** Lets answers arrive and renders them, until the check holds. */
export async function until(check: () => boolean, what = "the expected page"): Promise<void> {
  for (const deadline = Date.now() + untilLimitMs; Date.now() < deadline; ) {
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

export const toastRecorder = () => vi.fn<(text: string, tone: ToastTone) => void>();

/** The page's feedback as the root hands it on, with its toasts recorded. */
export function feedbackRecorder() {
  const showToast = toastRecorder();
  return { showToast, clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() } satisfies FeedbackActions;
}

export function expectOnlyToast(recorder: ReturnType<typeof toastRecorder>, text: string, tone: string): void {
  expect(recorder.mock.calls).toEqual([[text, tone]]);
}

/** One action of a REST dialog: how to start it, what it sends, what it says. */
export interface DialogActionCase {
  name: string;
  /** fills the form, returns the button to press */
  prepare: () => Promise<HTMLButtonElement>;
  request: { method: string; url: string; body?: unknown };
  toast: [string, ToastTone];
  fallback: string;
  /** fields emptied after success */
  cleared?: string[];
}

export interface RenderedDialog {
  ready: Promise<void>;
  onToast: ReturnType<typeof toastRecorder>;
  /** the dialog's synced callback, called with every overview loaded */
  onSynced: Mock;
}

export interface DialogActionSuite<C extends DialogActionCase> {
  stand: { readonly server: StandInServer };
  cases: C[];
  render: (entry: C) => RenderedDialog;
  /** the overview reload after a success, and what it answers */
  reload: { url: string; overview: unknown };
  /** a refusal with a message of its own */
  refusal: { status: number; code: string; message: string };
}

/** Every action: one request for a double click, then toast and reload; a refusal's text; the fallback. */
export function itRunsEachAction<C extends DialogActionCase>({ stand, cases, render, reload, refusal }: DialogActionSuite<C>): void {
  it.each(cases)("$name: one request for a double click, a toast and a reload", async (entry) => {
    const dialog = render(entry);
    await dialog.ready;
    await click(await entry.prepare(), 2);
    await until(() => dialog.onSynced.mock.calls.length === 1, "the reload");
    expect(sentSince(stand.server, 0)).toEqual([
      { method: entry.request.method, url: entry.request.url, body: entry.request.body },
      { method: "GET", url: reload.url, body: undefined },
    ]);
    expectOnlyToast(dialog.onToast, ...entry.toast);
    expect(dialog.onSynced.mock.calls[0]?.[0]).toEqual(reload.overview);
    expect(bannerText()).toBeUndefined();
    for (const placeholder of entry.cleared ?? []) expect(field(placeholder).value).toBe("");
  });

  it.each(cases)("$name: the server's refusal shows as banner and warning toast", async (entry) => {
    const dialog = render(entry);
    await dialog.ready;
    stand.server.script({ status: refusal.status, json: { error: { code: refusal.code, message: refusal.message } } });
    await click(await entry.prepare());
    await until(() => bannerText() !== undefined, "the banner");
    expect(bannerText()).toBe(refusal.message);
    expectOnlyToast(dialog.onToast, refusal.message, "warning");
    expect(stand.server.requests).toHaveLength(1);
    expect(dialog.onSynced).not.toHaveBeenCalled();
  });

  it.each(cases)("$name: a refusal without a message shows the fallback", async (entry) => {
    const dialog = render(entry);
    await dialog.ready;
    stand.server.script({ status: 400, json: { error: { code: "BAD", message: "" } } });
    await click(await entry.prepare());
    await until(() => bannerText() !== undefined, "the banner");
    expect(bannerText()).toBe(entry.fallback);
    expectOnlyToast(dialog.onToast, entry.fallback, "warning");
  });
}
