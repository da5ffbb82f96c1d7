// @vitest-environment happy-dom
import { act, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import cacheState from "../../../tests/contract/rom-cache-state.json";
import { App } from "./App";

// the game framework needs a real canvas; the root's own behaviour is under test here
vi.mock("../../overworld/OverworldCanvas", () => ({ OverworldCanvas: () => null }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function installBridge(answer: () => Promise<unknown>) {
  const invoke = vi.fn(answer);
  Object.defineProperty(window, "__FERRY__", {
    value: { invoke, listen: vi.fn(), unlisten: vi.fn(), dialogOpen: vi.fn(), setFullscreen: vi.fn() },
    configurable: true,
  });
  return invoke;
}

async function mount() {
  const host = document.createElement("div");
  document.body.append(host);
  const root = createRoot(host);
  await act(async () => root.render(<StrictMode><App /></StrictMode>));
  return { host, root };
}

afterEach(() => {
  vi.unstubAllGlobals();
  Reflect.deleteProperty(window, "__FERRY__");
  document.body.innerHTML = "";
});

describe("start-up", () => {
  it("asks for the cache state once, even when strict mode runs effects twice, and opens the online route", async () => {
    const invoke = installBridge(async () => cacheState);
    const fetched = vi.fn((_url: string) => new Promise<Response>(() => undefined));
    vi.stubGlobal("fetch", fetched);
    const { host, root } = await mount();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith("get_rom_cache_state", {});
    expect(host.querySelector('section[aria-label="velmora大世界联机"]')).not.toBeNull();
    expect(fetched.mock.calls.map(([url]) => url)).toContain("http://127.0.0.1:34001/api/v1/world/server-status");
    act(() => root.unmount());
  });

  it("drops an answer that arrives after unmount", async () => {
    let answer: (value: unknown) => void = () => undefined;
    installBridge(() => new Promise((resolve) => (answer = resolve)));
    const errors = vi.spyOn(console, "error");
    const { host, root } = await mount();
    act(() => root.unmount());
    await act(async () => answer(cacheState));
    expect(host.childElementCount).toBe(0);
    expect(errors).not.toHaveBeenCalled();
  });
});
