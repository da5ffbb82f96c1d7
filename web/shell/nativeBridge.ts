/** The front end's one way to the native program; hides whether the page runs in the shell or a browser. */
import type { z } from "zod";
import type { RomSlotSpec } from "../data/romSlots";
import { receiveLenient, validate } from "../protocol/receipt";
import {
  cacheLockManifestSchema,
  romBakeProgressSchema,
  romCacheStateSchema,
  verifiedSlotRecordSchema,
  type CacheLockManifest,
  type RomBakeProgress,
  type RomCacheState,
  type RomSlotUris,
  type VerifiedSlotRecord,
} from "./romCacheRecords";
import { findShellHost, requireShellHost } from "./shellHost";

export interface VerifiedRomSelection {
  /** the text the file dialog returned */
  uriOrPath: string;
  /** what "verify_single_rom_slot" answered for it */
  record: VerifiedSlotRecord;
}

export interface FullscreenResult {
  ok: boolean;
  appliedFullscreen: boolean;
  note?: string;
}

/** True inside the native shell: a window exists and carries the shell's bridge object. */
export function isNativeRuntime(): boolean {
  return findShellHost() !== undefined;
}

const assetScheme = "local-asset";
const httpAssetPrefix = `http://${assetScheme}.localhost/`;
const schemeAssetPrefix = `${assetScheme}://localhost/`;
const schemeUrlHead = new RegExp(`^${assetScheme}://[^/]+/?`);

function defaultUserAgent(): string {
  return typeof navigator === "undefined" ? "" : (navigator.userAgent ?? "");
}

/** The URL to request a cached file by, from a cache-relative path or either URL form. */
export function localAssetUrl(pathOrUrl: string, userAgent: string = defaultUserAgent()): string {
  let rest = pathOrUrl.trim();
  if (rest.startsWith(`${assetScheme}://`)) rest = rest.replace(schemeUrlHead, "");
  else if (rest.startsWith(httpAssetPrefix)) rest = rest.slice(httpAssetPrefix.length);
  const path = rest.replace(/^\/+/, "");
  return /windows|android/i.test(userAgent) ? `${httpAssetPrefix}${path}` : `${schemeAssetPrefix}${path}`;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

const text = (value: unknown): value is string => typeof value === "string";

/** One line of text for the "message" value of a native error object. */
export function formatNativeErrorPayload(value: unknown): string {
  if (text(value)) return value;
  if (!isObject(value)) return String(value);
  const slotPrefix = text(value.slot_id) ? `[${value.slot_id}] ` : "";
  if (text(value.reason)) return `${slotPrefix}${value.reason}`;
  if (text(value.expected_prefixes) && text(value.actual_code)) {
    return `${slotPrefix}期望前缀 ${value.expected_prefixes}，实际读取 ${value.actual_code}`;
  }
  return JSON.stringify(value);
}

/** By error code; a Map, since the code comes from the native side and may be any text. */
const codePrefixes: ReadonlyMap<string, string> = new Map([
  ["HACK_ROM_GRAPHICS_TAMPERED", "检测到民间魔改 Hack ROM（图形表与原版不同构）："],
  ["WRONG_SLOT_GAME_CODE", "卡带型号与当前槽位不匹配："],
]);

/** One line of user text for any rejection of a native command. */
export function formatNativeError(value: unknown): string {
  if (isObject(value) && "code" in value) {
    const code = String(value.code);
    if (!("message" in value)) return `[${code}]`;
    const message = formatNativeErrorPayload(value.message);
    return `${codePrefixes.get(code) ?? `[${code}] `}${message}`;
  }
  if (value instanceof Error) return value.message;
  return formatNativeErrorPayload(value);
}

/** An answer of the native program that is not the record its command promises. */
export class NativeAnswerError extends Error {
  constructor(command: string, violation: string) {
    super(`本地程序对 ${command} 的应答格式不正确（${violation}）`);
    this.name = "NativeAnswerError";
  }
}

/** The answer as its record, or a NativeAnswerError naming the first violation. */
function nativeAnswer<S extends z.ZodType>(command: string, schema: S, answer: unknown): z.output<S> {
  const result = validate(schema, answer);
  if (result.ok) return result.value;
  const first = result.violations[0];
  throw new NativeAnswerError(command, first ? `${first.path || "应答"}: ${first.message}` : "应答");
}

/** The cache state, or undefined outside the native shell (no command is sent then). */
export async function getRomCacheState(): Promise<RomCacheState | undefined> {
  const host = findShellHost();
  if (host === undefined) return undefined;
  return nativeAnswer("get_rom_cache_state", romCacheStateSchema, await host.invoke("get_rom_cache_state"));
}

/** Lets the user pick the slot's file and verifies it; undefined when the dialog was cancelled. */
export async function pickAndVerifyRomSlot(slot: RomSlotSpec): Promise<VerifiedRomSelection | undefined> {
  const host = requireShellHost();
  const chosen = await host.openFile({
    title: `选择 ${slot.titleZhHans} (.${slot.format})`,
    filters: [{ name: `${slot.titleEn} ROM`, extensions: [slot.format] }],
  });
  if (typeof chosen !== "string") return undefined;
  const answer = await host.invoke("verify_single_rom_slot", { slotId: slot.slotId, uriOrPath: chosen });
  const record = nativeAnswer("verify_single_rom_slot", verifiedSlotRecordSchema, answer);
  return { uriOrPath: chosen, record };
}

/** Bakes all five slots, handing progress events to the callback while the command runs. */
export async function bakeAllRomSlots(
  slotUris: RomSlotUris,
  onProgress: (progress: RomBakeProgress) => void,
): Promise<CacheLockManifest> {
  const host = requireShellHost();
  // a malformed progress report is skipped; the bake's own answer decides how it ended
  const unlisten = await host.listen("rom-bake-progress", (payload) => {
    const progress = receiveLenient(romBakeProgressSchema, payload);
    if (progress !== undefined) onProgress(progress);
  });
  try {
    return nativeAnswer("bake_all_rom_slots", cacheLockManifestSchema, await host.invoke("bake_all_rom_slots", { request: { slotUris } }));
  } finally {
    unlisten();
  }
}

/** Clears the cache; outside the native shell nothing is sent. */
export async function clearRomCache(): Promise<void> {
  const host = findShellHost();
  if (host !== undefined) await host.invoke("clear_rom_cache");
}

type WindowControl = typeof import("./window");
let windowControl: Promise<WindowControl> | undefined;

function loadWindowControl(): Promise<WindowControl> {
  windowControl ??= import("./window").catch((failure: unknown) => {
    windowControl = undefined;
    throw failure;
  });
  return windowControl;
}

const failureText = (failure: unknown): string => (failure instanceof Error ? failure.message : String(failure));

async function applyNativeFullscreen(wanted: boolean): Promise<FullscreenResult> {
  try {
    const control = await loadWindowControl();
    await control.setCurrentWindowFullscreen(wanted);
    return { ok: true, appliedFullscreen: wanted };
  } catch (failure) {
    return { ok: false, appliedFullscreen: false, note: `桌面全屏切换失败：${failureText(failure)}` };
  }
}

const browserSandboxNote = "浏览器沙箱限制了自动全屏，已同步记录配置偏好（在桌面客户端中生效）";

async function applyBrowserFullscreen(wanted: boolean): Promise<FullscreenResult> {
  try {
    if (wanted) {
      const root = document.documentElement;
      if (document.fullscreenElement == null && typeof root.requestFullscreen === "function") {
        await root.requestFullscreen();
      }
    } else if (document.fullscreenElement != null && typeof document.exitFullscreen === "function") {
      await document.exitFullscreen();
    }
    return { ok: true, appliedFullscreen: wanted };
  } catch {
    return { ok: true, appliedFullscreen: wanted, note: browserSandboxNote };
  }
}

/** Enters or leaves full screen in the shell or the browser; never fails. */
export async function applyFullscreen(wanted: boolean): Promise<FullscreenResult> {
  if (typeof window === "undefined") return { ok: false, appliedFullscreen: false, note: "非浏览器运行环境" };
  if (isNativeRuntime()) return applyNativeFullscreen(wanted);
  if (typeof document === "undefined") return { ok: false, appliedFullscreen: false };
  return applyBrowserFullscreen(wanted);
}
