import { afterEach, describe, expect, it, vi } from "vitest";
import {
  buildDefaultEndpoint,
  clearEndpointOverride,
  deriveWsBaseUrl,
  endpointOverrideStorageKey,
  normalizeEndpoint,
  readEndpointOverride,
  resolveServerEndpoint,
  saveEndpointOverride,
  validateServerUrl,
  type EndpointStorage,
} from "./endpoint";
import { fullStorage, MemoryStorage } from "../../tests/web/support/memoryStorage";

function storageWith(text: string): MemoryStorage {
  const storage = new MemoryStorage();
  storage.setItem(endpointOverrideStorageKey, text);
  return storage;
}

const http = ["http:", "https:"];
const httpLabel = "服务器 HTTP 地址";
const wsLabel = "服务器 WebSocket 地址";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe("validateServerUrl", () => {
  it.each([
    ["  http://192.168.1.20:34001/  ", "http://192.168.1.20:34001"],
    ["HTTPS://Game.Example.COM:443/Pre/Fix/", "https://game.example.com/Pre/Fix"],
    ["http://host:80/", "http://host"],
    ["http://host:34001//", "http://host:34001"],
    ["http://host/?", "http://host"],
    ["http://host/#", "http://host"],
    ["http://[::1]:34001", "http://[::1]:34001"],
  ])("normalises %j to %j", (input, expected) => {
    expect(validateServerUrl(input, http, httpLabel)).toBe(expected);
  });

  it.each([
    ["not a url", `${httpLabel}格式无效（示例：http://192.168.1.20:34001 或 https://game.example.com）`],
    ["", `${httpLabel}格式无效（示例：http://192.168.1.20:34001 或 https://game.example.com）`],
    ["ftp://files.example.com", `${httpLabel}协议必须为 http: / https:`],
    ["localhost:34001", `${httpLabel}协议必须为 http: / https:`],
    ["http://user:secret@host", `${httpLabel}禁止内嵌明文账号密码`],
    ["http://user@host", `${httpLabel}禁止内嵌明文账号密码`],
    ["http://:secret@host", `${httpLabel}禁止内嵌明文账号密码`],
    ["http://host/?debug=1", `${httpLabel}不可包含查询参数或 # 锚点`],
    ["http://host/#lobby", `${httpLabel}不可包含查询参数或 # 锚点`],
    // checks run in order: scheme before credentials before query
    ["ftp://user:secret@host/?q=1", `${httpLabel}协议必须为 http: / https:`],
    ["http://user:secret@host/?q=1", `${httpLabel}禁止内嵌明文账号密码`],
  ])("refuses %j", (input, message) => {
    expect(() => validateServerUrl(input, http, httpLabel)).toThrow(new Error(message));
  });

  it("joins the allowed schemes in their given order", () => {
    expect(() => validateServerUrl("http://host", ["wss:", "ws:"], wsLabel)).toThrow(
      `${wsLabel}协议必须为 wss: / ws:`,
    );
  });
});

describe("deriveWsBaseUrl", () => {
  it.each([
    ["http://127.0.0.1:34001", "ws://127.0.0.1:34001"],
    ["https://game.example.com/prefix/", "wss://game.example.com/prefix"],
    ["https://game.example.com:8443", "wss://game.example.com:8443"],
    ["http://host:80/", "ws://host"],
  ])("%s gives %s", (httpBase, expected) => {
    expect(deriveWsBaseUrl(httpBase)).toBe(expected);
  });
});

describe("normalizeEndpoint", () => {
  it("derives the WebSocket base when its text is empty or blank", () => {
    expect(normalizeEndpoint("http://10.0.0.5:34001/", "")).toEqual({
      httpBaseUrl: "http://10.0.0.5:34001",
      wsBaseUrl: "ws://10.0.0.5:34001",
    });
    expect(normalizeEndpoint(" https://game.example.com/api/ ", "   ")).toEqual({
      httpBaseUrl: "https://game.example.com/api",
      wsBaseUrl: "wss://game.example.com/api",
    });
    expect(normalizeEndpoint("http://host")).toEqual({ httpBaseUrl: "http://host", wsBaseUrl: "ws://host" });
  });

  it("validates a given WebSocket base with its own label", () => {
    expect(normalizeEndpoint("http://host", " WSS://Rooms.Example.com/ ")).toEqual({
      httpBaseUrl: "http://host",
      wsBaseUrl: "wss://rooms.example.com",
    });
    expect(() => normalizeEndpoint("http://host", "http://host")).toThrow(`${wsLabel}协议必须为 ws: / wss:`);
  });

  it("reports the HTTP address first when both are bad", () => {
    expect(() => normalizeEndpoint("ftp://host", "http://host")).toThrow(`${httpLabel}协议必须为 http: / https:`);
  });
});

describe("stored override", () => {
  it("saves the normalised record as JSON with the keys in order", () => {
    const storage = new MemoryStorage();
    const saved = saveEndpointOverride(" http://10.0.0.5:34001/ ", "", storage);
    expect(saved).toEqual({ httpBaseUrl: "http://10.0.0.5:34001", wsBaseUrl: "ws://10.0.0.5:34001" });
    expect(storage.getItem(endpointOverrideStorageKey)).toBe(
      '{"httpBaseUrl":"http://10.0.0.5:34001","wsBaseUrl":"ws://10.0.0.5:34001"}',
    );
    expect(readEndpointOverride(storage)).toEqual(saved);
  });

  it("stores nothing when the input is invalid", () => {
    const storage = storageWith('{"httpBaseUrl":"http://old"}');
    expect(() => saveEndpointOverride("http://u:p@host", "", storage)).toThrow(`${httpLabel}禁止内嵌明文账号密码`);
    expect(storage.getItem(endpointOverrideStorageKey)).toBe('{"httpBaseUrl":"http://old"}');
  });

  it("normalises the stored value again on read", () => {
    expect(readEndpointOverride(storageWith('{"httpBaseUrl":"HTTP://Host:80/x/"}'))).toEqual({
      httpBaseUrl: "http://host/x",
      wsBaseUrl: "ws://host/x",
    });
    expect(readEndpointOverride(storageWith('{"httpBaseUrl":"http://host","wsBaseUrl":7}'))).toEqual({
      httpBaseUrl: "http://host",
      wsBaseUrl: "ws://host",
    });
  });

  it.each([
    ["not json", "{"],
    ["a number as HTTP base", '{"httpBaseUrl":34001}'],
    ["JSON null", "null"],
    ["a list", '["http://host"]'],
    ["an invalid address", '{"httpBaseUrl":"ftp://host"}'],
    ["an invalid WebSocket address", '{"httpBaseUrl":"http://host","wsBaseUrl":"http://host"}'],
    ["an empty text", ""],
  ])("ignores %s and leaves it stored", (_, text) => {
    const storage = storageWith(text);
    expect(readEndpointOverride(storage)).toBeNull();
    expect(storage.getItem(endpointOverrideStorageKey)).toBe(text);
  });

  it("is removed by clear", () => {
    const storage = storageWith('{"httpBaseUrl":"http://host"}');
    clearEndpointOverride(storage);
    expect(storage.items.size).toBe(0);
  });

  it("uses the page's local storage by default", () => {
    const storage = new MemoryStorage();
    vi.stubGlobal("localStorage", storage);
    saveEndpointOverride("http://host:1", "ws://rooms:2");
    expect(readEndpointOverride()).toEqual({ httpBaseUrl: "http://host:1", wsBaseUrl: "ws://rooms:2" });
    clearEndpointOverride();
    expect(readEndpointOverride()).toBeNull();
  });

  it("reads nothing and writes nothing without local storage", () => {
    vi.stubGlobal("localStorage", undefined);
    expect(saveEndpointOverride("http://host", "")).toEqual({ httpBaseUrl: "http://host", wsBaseUrl: "ws://host" });
    expect(readEndpointOverride()).toBeNull();
    expect(() => clearEndpointOverride()).not.toThrow();
  });

  it("reports a write the storage refuses with a message the lobby can show", () => {
    expect(() => saveEndpointOverride("http://host", "", fullStorage())).toThrow(
      new Error("服务器地址未能保存：本地存储拒绝写入（空间已满或已被禁用）"),
    );
  });

  it("reads nothing when the storage refuses access", () => {
    const refusing: EndpointStorage = {
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => undefined,
      removeItem: () => undefined,
    };
    expect(readEndpointOverride(refusing)).toBeNull();
  });
});

describe("build-time default", () => {
  it("falls back to the loopback server when both settings are empty", () => {
    vi.stubEnv("VITE_GAME_SERVER_HTTP_URL", "");
    vi.stubEnv("VITE_GAME_SERVER_WS_URL", " ");
    expect(buildDefaultEndpoint()).toEqual({ httpBaseUrl: "http://127.0.0.1:34001", wsBaseUrl: "ws://127.0.0.1:34001" });
  });

  it("derives the WebSocket base from the HTTP setting alone", () => {
    vi.stubEnv("VITE_GAME_SERVER_HTTP_URL", " https://play.example.com/game/ ");
    vi.stubEnv("VITE_GAME_SERVER_WS_URL", "");
    expect(buildDefaultEndpoint()).toEqual({
      httpBaseUrl: "https://play.example.com/game",
      wsBaseUrl: "wss://play.example.com/game",
    });
  });

  it("takes both settings as given, trailing slashes removed", () => {
    vi.stubEnv("VITE_GAME_SERVER_HTTP_URL", "https://play.example.com/");
    vi.stubEnv("VITE_GAME_SERVER_WS_URL", "wss://rooms.example.com//");
    expect(buildDefaultEndpoint()).toEqual({
      httpBaseUrl: "https://play.example.com",
      wsBaseUrl: "wss://rooms.example.com",
    });
  });

  it("keeps the loopback HTTP base when only the WebSocket setting is given", () => {
    vi.stubEnv("VITE_GAME_SERVER_HTTP_URL", "");
    vi.stubEnv("VITE_GAME_SERVER_WS_URL", "wss://rooms.example.com");
    expect(buildDefaultEndpoint()).toEqual({ httpBaseUrl: "http://127.0.0.1:34001", wsBaseUrl: "wss://rooms.example.com" });
  });
});

describe("resolveServerEndpoint", () => {
  it("prefers a valid stored override, else the default, read afresh on each call", () => {
    vi.stubEnv("VITE_GAME_SERVER_HTTP_URL", "");
    vi.stubEnv("VITE_GAME_SERVER_WS_URL", "");
    const storage = new MemoryStorage();
    vi.stubGlobal("localStorage", storage);
    expect(resolveServerEndpoint().httpBaseUrl).toBe("http://127.0.0.1:34001");
    saveEndpointOverride("http://192.168.1.20:34001", "");
    expect(resolveServerEndpoint()).toEqual({ httpBaseUrl: "http://192.168.1.20:34001", wsBaseUrl: "ws://192.168.1.20:34001" });
    storage.setItem(endpointOverrideStorageKey, '{"httpBaseUrl":12}');
    expect(resolveServerEndpoint()).toEqual({ httpBaseUrl: "http://127.0.0.1:34001", wsBaseUrl: "ws://127.0.0.1:34001" });
  });
});
