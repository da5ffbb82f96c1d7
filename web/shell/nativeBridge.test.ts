import { existsSync, readdirSync, readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { inheritedNames } from "../../tests/web/support/inheritedNames";
import {
  applyFullscreen,
  formatNativeError,
  formatNativeErrorPayload,
  getRomCacheState,
  isNativeRuntime,
  localAssetUrl,
} from "./nativeBridge";

describe("localAssetUrl", () => {
  const windowsAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0";
  const linuxAgent = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)";
  const inputs = [
    "audio/cries/25.wav",
    "///audio/cries/25.wav",
    "local-asset://localhost/audio/cries/25.wav",
    "local-asset://elsewhere//audio/cries/25.wav",
    "http://local-asset.localhost/audio/cries/25.wav",
    "  audio/cries/25.wav \n",
  ];

  it.each(inputs)("%j gives the HTTP form for a Windows agent", (input) => {
    expect(localAssetUrl(input, windowsAgent)).toBe("http://local-asset.localhost/audio/cries/25.wav");
  });

  it.each(inputs)("%j gives the scheme form for any other agent", (input) => {
    expect(localAssetUrl(input, linuxAgent)).toBe("local-asset://localhost/audio/cries/25.wav");
  });

  it.each([
    ["ANDROID 14", "http://local-asset.localhost/a b.webp"],
    ["windows", "http://local-asset.localhost/a b.webp"],
    ["", "local-asset://localhost/a b.webp"],
  ])("agent %j gives %s without escaping", (agent, url) => {
    expect(localAssetUrl("a b.webp", agent)).toBe(url);
  });

  it("uses an empty user agent outside a browser", () => {
    expect(localAssetUrl("maps/x.webp")).toBe("local-asset://localhost/maps/x.webp");
  });
});

describe("formatNativeErrorPayload", () => {
  it.each([
    ["plain text", "plain text"],
    [{ slot_id: "slot3_durn_sellor", container: "NARC", reason: "bad header" }, "[slot3_durn_sellor] bad header"],
    [{ container: "NCGR", reason: "truncated" }, "truncated"],
    [
      { slot_id: "slot1_tovasi", expected_prefixes: "VKT", actual_code: "ABCD" },
      "[slot1_tovasi] 期望前缀 VKT，实际读取 ABCD",
    ],
    [{ expected_prefixes: "XDN, XDS", actual_code: "ZZZZ" }, "期望前缀 XDN, XDS，实际读取 ZZZZ"],
    [{ other: 1 }, '{"other":1}'],
    [4096, "4096"],
    [null, "null"],
  ])("%j shows as %j", (value, expected) => {
    expect(formatNativeErrorPayload(value)).toBe(expected);
  });
});

describe("formatNativeError", () => {
  it.each([
    [{ code: "INVALID_GAME_CODE" }, "[INVALID_GAME_CODE]"],
    [{ code: "IO", message: "x" }, "[IO] x"],
    [{ code: "STREAM_TOO_SMALL", message: 512 }, "[STREAM_TOO_SMALL] 512"],
    [
      { code: "CORRUPT_CONTAINER", message: { container: "NARC", reason: "entry table out of range" } },
      "[CORRUPT_CONTAINER] entry table out of range",
    ],
    [
      {
        code: "WRONG_SLOT_GAME_CODE",
        message: { slot_id: "slot3_durn_sellor", expected_prefixes: "XDN, XDS", actual_code: "ZMWE" },
      },
      "卡带型号与当前槽位不匹配：[slot3_durn_sellor] 期望前缀 XDN, XDS，实际读取 ZMWE",
    ],
    [
      { code: "HACK_ROM_GRAPHICS_TAMPERED", message: { slot_id: "slot1_tovasi", reason: "anchor mismatch" } },
      "检测到民间魔改 Hack ROM（图形表与原版不同构）：[slot1_tovasi] anchor mismatch",
    ],
    ["invalid args for command verify_single_rom_slot: missing key slotId", "invalid args for command verify_single_rom_slot: missing key slotId"],
    [new Error("boom"), "boom"],
  ])("%j shows as %j", (value, expected) => {
    expect(formatNativeError(value)).toBe(expected);
  });

  it.each(inheritedNames)(
    "shows the inherited name %j as an ordinary code",
    (code) => {
      expect(formatNativeError({ code, message: "x" })).toBe(`[${code}] x`);
    },
  );

  const contractDir = new URL("../../tests/contract/", import.meta.url);
  const contractFiles = existsSync(contractDir)
    ? readdirSync(contractDir).filter((name) => name.endsWith(".json"))
    : [];

  /** Every {"code": text, ...} object of the golden native answers, with its file name. */
  const goldenErrors = contractFiles.flatMap((name) => {
    const found: [string, Record<string, unknown>][] = [];
    const walk = (value: unknown): void => {
      if (Array.isArray(value)) value.forEach(walk);
      else if (typeof value === "object" && value !== null) {
        const object = value as Record<string, unknown>;
        if (typeof object.code === "string" && /^[A-Z][A-Z0-9_]*$/.test(object.code)) found.push([name, object]);
        else Object.values(object).forEach(walk);
      }
    };
    walk(JSON.parse(readFileSync(new URL(name, contractDir), "utf8")));
    return found;
  });

  it.skipIf(goldenErrors.length === 0).each(goldenErrors)("golden answer in %s formats to one line", (_, error) => {
    const line = formatNativeError(error);
    const code = String(error.code);
    expect(line).not.toContain("\n");
    expect(line).not.toContain("[object Object]");
    if (!("message" in error)) expect(line).toBe(`[${code}]`);
    else if (code === "HACK_ROM_GRAPHICS_TAMPERED") expect(line.startsWith("检测到民间魔改 Hack ROM（图形表与原版不同构）：")).toBe(true);
    else if (code === "WRONG_SLOT_GAME_CODE") expect(line.startsWith("卡带型号与当前槽位不匹配：")).toBe(true);
    else expect(line.startsWith(`[${code}] `)).toBe(true);
  });
});

describe("outside any page", () => {
  it("is not the native runtime and sends nothing", async () => {
    expect(isNativeRuntime()).toBe(false);
    await expect(getRomCacheState()).resolves.toBeUndefined();
  });

  it("reports full screen as unavailable", async () => {
    await expect(applyFullscreen(true)).resolves.toEqual({ ok: false, appliedFullscreen: false, note: "非浏览器运行环境" });
  });
});
