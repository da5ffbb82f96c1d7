// @vitest-environment happy-dom
import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it, vi } from "vitest";
import { romSlotTable } from "../data/romSlots";
import {
  applyFullscreen,
  bakeAllRomSlots,
  clearRomCache,
  getRomCacheState,
  isNativeRuntime,
  localAssetUrl,
  pickAndVerifyRomSlot,
} from "./nativeBridge";
import type { RomBakeProgress, RomSlotUris } from "./romCacheRecords";

/** A record as the native program writes it. */
const contract = (name: string): Record<string, unknown> =>
  JSON.parse(readFileSync(`${process.cwd()}/tests/contract/${name}.json`, "utf8")) as Record<string, unknown>;

type Answer = (args: Record<string, unknown> | undefined) => Promise<unknown>;

/** A shell bridge that records every call in order. */
function installFakeShell(answers: Record<string, Answer> = {}, dialog: { answer?: unknown } = { answer: "/roms/a.nds" }) {
  const calls: string[] = [];
  const handlers = new Map<number, (event: { event: string; id: number; payload: unknown }) => void>();
  let nextId = 1;
  const bridge = {
    invoke: vi.fn((command: string, args?: Record<string, unknown>) => {
      calls.push(`invoke:${command}`);
      return answers[command]?.(args) ?? Promise.resolve(null);
    }),
    listen: vi.fn(async (event: string, handler: (event: { event: string; id: number; payload: unknown }) => void) => {
      calls.push(`listen:${event}`);
      handlers.set(nextId, handler);
      return nextId++;
    }),
    unlisten: vi.fn(async (id: number) => {
      calls.push(`unlisten:${id}`);
      handlers.delete(id);
    }),
    dialogOpen: vi.fn(async () => {
      calls.push("dialog");
      return dialog.answer;
    }),
    setFullscreen: vi.fn(async () => undefined),
  };
  Object.defineProperty(window, "__FERRY__", { value: bridge, configurable: true });
  const emit = (payload: unknown) =>
    handlers.forEach((handler, id) => handler({ event: "rom-bake-progress", id, payload }));
  return { bridge, calls, handlers, emit };
}

const slotUris = Object.fromEntries(romSlotTable.map((s) => [s.slotId, `/roms/${s.slotIndex}`])) as RomSlotUris;
const progress = contract("rom-bake-progress") as unknown as RomBakeProgress;

afterEach(() => {
  vi.restoreAllMocks();
  Reflect.deleteProperty(window, "__FERRY__");
});

describe("in a plain browser", () => {
  it("is the preview: no native runtime, no commands", async () => {
    expect(isNativeRuntime()).toBe(false);
    await expect(getRomCacheState()).resolves.toBeUndefined();
    await expect(clearRomCache()).resolves.toBeUndefined();
  });

  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0", "http://local-asset.localhost/a.webp"],
    ["Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36", "http://local-asset.localhost/a.webp"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", "local-asset://localhost/a.webp"],
  ])("follows the page's user agent %j by default", (agent, url) => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(agent);
    expect(localAssetUrl("a.webp")).toBe(url);
  });

  it("requests full screen on the document element", async () => {
    const request = vi.fn(async () => undefined);
    document.documentElement.requestFullscreen = request;
    await expect(applyFullscreen(true)).resolves.toEqual({ ok: true, appliedFullscreen: true });
    expect(request).toHaveBeenCalledOnce();
  });

  it("records the preference with a note when the browser refuses", async () => {
    document.documentElement.requestFullscreen = vi.fn(async () => {
      throw new Error("not allowed without a gesture");
    });
    const result = await applyFullscreen(true);
    expect(result.ok && result.appliedFullscreen).toBe(true);
    expect(result.note?.startsWith("浏览器沙箱限制了自动全屏，已同步记录配置偏好（")).toBe(true);
  });

  it("leaves full screen only when an element is full screen", async () => {
    const exit = vi.fn(async () => undefined);
    document.exitFullscreen = exit;
    await expect(applyFullscreen(false)).resolves.toEqual({ ok: true, appliedFullscreen: false });
    expect(exit).not.toHaveBeenCalled();
  });
});

describe("inside the native shell", () => {
  it("asks the cache state and clears the cache", async () => {
    const state = { cacheProtocolVersion: 1, cacheRootDir: "/data/rom-cache/v1", existingLock: null };
    const shell = installFakeShell({ get_rom_cache_state: async () => state });
    expect(isNativeRuntime()).toBe(true);
    await expect(getRomCacheState()).resolves.toEqual(state);
    await clearRomCache();
    expect(shell.calls).toEqual(["invoke:get_rom_cache_state", "invoke:clear_rom_cache"]);
  });

  it("opens the dialog for the slot and verifies the chosen file", async () => {
    const record = contract("verified-slot-record");
    const shell = installFakeShell({ verify_single_rom_slot: async () => record }, { answer: "/roms/durn.nds" });
    const slot = romSlotTable[2]!;
    await expect(pickAndVerifyRomSlot(slot)).resolves.toEqual({ uriOrPath: "/roms/durn.nds", record });
    expect(shell.bridge.dialogOpen).toHaveBeenCalledWith({
      title: "选择 varnok durn / sellor (Durn / Sellor) (.nds)",
      filters: [{ name: "Varnok Durn / Sellor ROM", extensions: ["nds"] }],
      multiple: false,
      directory: false,
    });
    expect(shell.bridge.invoke).toHaveBeenCalledWith("verify_single_rom_slot", {
      slotId: "slot3_durn_sellor",
      uriOrPath: "/roms/durn.nds",
    });
  });

  it.each([null, undefined, ["/roms/a.gba"]])("sends no verify command when the dialog gives %j", async (answer) => {
    const shell = installFakeShell({}, { answer });
    await expect(pickAndVerifyRomSlot(romSlotTable[0]!)).resolves.toBeUndefined();
    expect(shell.calls).toEqual(["dialog"]);
  });

  it("passes a verify rejection on unchanged", async () => {
    const refusal = { code: "INVALID_GAME_CODE" };
    installFakeShell({ verify_single_rom_slot: () => Promise.reject(refusal) });
    await expect(pickAndVerifyRomSlot(romSlotTable[0]!)).rejects.toBe(refusal);
  });

  it("subscribes before the bake, hands progress on, and unsubscribes after the answer", async () => {
    const manifest = contract("cache-lock-manifest");
    const seen: RomBakeProgress[] = [];
    let shell: ReturnType<typeof installFakeShell> | undefined;
    shell = installFakeShell({
      bake_all_rom_slots: async (args) => {
        expect(args).toEqual({ request: { slotUris } });
        shell?.emit(progress);
        shell?.emit({ ...progress, overallPercent: "half" });
        return manifest;
      },
    });
    await expect(bakeAllRomSlots(slotUris, (p) => seen.push(p))).resolves.toEqual(manifest);
    expect(shell.calls).toEqual(["listen:rom-bake-progress", "invoke:bake_all_rom_slots", "unlisten:1"]);
    expect(seen).toEqual([progress]);
  });

  it.each([
    ["get_rom_cache_state", () => getRomCacheState(), { ...contract("rom-cache-state"), existingLock: { ready: "yes" } }, "existingLock.extractorVersion"],
    ["get_rom_cache_state", () => getRomCacheState(), null, "应答"],
    ["verify_single_rom_slot", () => pickAndVerifyRomSlot(romSlotTable[2]!), { ...contract("verified-slot-record"), slotId: "slot9" }, "slotId"],
    ["bake_all_rom_slots", () => bakeAllRomSlots(slotUris, () => undefined), { ...contract("cache-lock-manifest"), slots: [] }, "slots"],
  ] as const)("refuses a malformed answer to %s as a shell error naming %j", async (command, call, answer, path) => {
    installFakeShell({ [command]: async () => answer });
    const failure = await call().catch((error: unknown) => error);
    expect(failure).toMatchObject({ name: "NativeAnswerError" });
    expect((failure as Error).message).toMatch(new RegExp(`^本地程序对 ${command} 的应答格式不正确（${path}`));
  });

  it("unsubscribes when the bake fails and passes the failure on", async () => {
    const failure = { code: "IO", message: "missing selected ROM URI/path for slot5_ossery" };
    const shell = installFakeShell({ bake_all_rom_slots: () => Promise.reject(failure) });
    await expect(bakeAllRomSlots(slotUris, () => undefined)).rejects.toBe(failure);
    expect(shell.calls).toEqual(["listen:rom-bake-progress", "invoke:bake_all_rom_slots", "unlisten:1"]);
    expect(shell.handlers.size).toBe(0);
  });

  it("starts no bake when the subscription fails", async () => {
    const shell = installFakeShell();
    shell.bridge.listen.mockRejectedValueOnce("listen refused");
    await expect(bakeAllRomSlots(slotUris, () => undefined)).rejects.toBe("listen refused");
    expect(shell.bridge.invoke).not.toHaveBeenCalled();
  });

  it("switches the window to full screen through the window-control module", async () => {
    const shell = installFakeShell();
    await expect(applyFullscreen(true)).resolves.toEqual({ ok: true, appliedFullscreen: true });
    await expect(applyFullscreen(false)).resolves.toEqual({ ok: true, appliedFullscreen: false });
    expect(shell.bridge.setFullscreen.mock.calls).toEqual([[true], [false]]);
  });

  it("reports a failed switch in its note and never rejects", async () => {
    const shell = installFakeShell();
    shell.bridge.setFullscreen.mockRejectedValueOnce(new Error("no window"));
    await expect(applyFullscreen(true)).resolves.toEqual({
      ok: false,
      appliedFullscreen: false,
      note: "桌面全屏切换失败：no window",
    });
  });
});
