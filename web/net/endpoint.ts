import { defaultServerHost, defaultServerPort } from "../protocol/constants";

export type ServerEndpoint = {
  httpBaseUrl: string;
  wsBaseUrl: string;
};

/** The part of the Web Storage interface the override needs. */
export type EndpointStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export const endpointOverrideStorageKey = "game-varnok:server-endpoint-override:v1";
export const defaultHttpBaseUrl = `http://${defaultServerHost}:${defaultServerPort}`;
export const defaultWsBaseUrl = `ws://${defaultServerHost}:${defaultServerPort}`;

const httpLabel = "服务器 HTTP 地址";
const wsLabel = "服务器 WebSocket 地址";
const httpProtocols = ["http:", "https:"] as const;
const wsProtocols = ["ws:", "wss:"] as const;
const exampleLanUrl = "http://192.168.1.20:34001";
const exampleDomainUrl = "https://game.example.com";

function stripTrailingSlashes(text: string): string {
  return text.replace(/\/+$/, "");
}

function parseAbsoluteUrl(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

/** Checks a user-typed address and returns it as origin plus path without trailing "/". */
export function validateServerUrl(
  text: string,
  allowedProtocols: readonly string[],
  label: string,
): string {
  const url = parseAbsoluteUrl(text.trim());
  if (!url) {
    throw new Error(`${label}格式无效（示例：${exampleLanUrl} 或 ${exampleDomainUrl}）`);
  }
  if (!allowedProtocols.includes(url.protocol)) {
    throw new Error(`${label}协议必须为 ${allowedProtocols.join(" / ")}`);
  }
  if (url.username !== "" || url.password !== "") {
    throw new Error(`${label}禁止内嵌明文账号密码`);
  }
  if (url.search !== "" || url.hash !== "") {
    throw new Error(`${label}不可包含查询参数或 # 锚点`);
  }
  return url.origin + stripTrailingSlashes(url.pathname);
}

/** The room-service address of an HTTP base: https gives wss, anything else ws. */
export function deriveWsBaseUrl(httpBaseUrl: string): string {
  const url = new URL(httpBaseUrl);
  const scheme = url.protocol === "https:" ? "wss:" : "ws:";
  return `${scheme}//${url.host}${stripTrailingSlashes(url.pathname)}`;
}

export function normalizeEndpoint(httpText: string, wsText?: string): ServerEndpoint {
  const httpBaseUrl = validateServerUrl(httpText, httpProtocols, httpLabel);
  const trimmedWs = wsText?.trim() ?? "";
  const wsBaseUrl =
    trimmedWs !== "" ? validateServerUrl(trimmedWs, wsProtocols, wsLabel) : deriveWsBaseUrl(httpBaseUrl);
  return { httpBaseUrl, wsBaseUrl };
}

/** The given storage, else the page's local storage, else none (outside a browser or when refused). */
export function resolveStorage(storage?: EndpointStorage): EndpointStorage | null {
  if (storage) {
    return storage;
  }
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readEndpointOverride(storage?: EndpointStorage): ServerEndpoint | null {
  try {
    const text = resolveStorage(storage)?.getItem(endpointOverrideStorageKey);
    if (!text) {
      return null;
    }
    const stored: unknown = JSON.parse(text);
    if (typeof stored !== "object" || stored === null) {
      return null;
    }
    const { httpBaseUrl, wsBaseUrl } = stored as Record<string, unknown>;
    if (typeof httpBaseUrl !== "string") {
      return null;
    }
    return normalizeEndpoint(httpBaseUrl, typeof wsBaseUrl === "string" ? wsBaseUrl : undefined);
  } catch {
    return null;
  }
}

export function saveEndpointOverride(
  httpText: string,
  wsText: string,
  storage?: EndpointStorage,
): ServerEndpoint {
  const endpoint = normalizeEndpoint(httpText, wsText);
  resolveStorage(storage)?.setItem(endpointOverrideStorageKey, JSON.stringify(endpoint));
  return endpoint;
}

export function clearEndpointOverride(storage?: EndpointStorage): void {
  resolveStorage(storage)?.removeItem(endpointOverrideStorageKey);
}

function defaultWsFor(configuredHttp: string, httpBaseUrl: string): string {
  return configuredHttp !== "" ? deriveWsBaseUrl(httpBaseUrl) : defaultWsBaseUrl;
}

/** The endpoint fixed at build time; the values are trusted and not validated. */
export function buildDefaultEndpoint(): ServerEndpoint {
  const configuredHttp = (import.meta.env.VITE_GAME_SERVER_HTTP_URL ?? "").trim();
  const configuredWs = (import.meta.env.VITE_GAME_SERVER_WS_URL ?? "").trim();
  const httpBaseUrl = stripTrailingSlashes(configuredHttp || defaultHttpBaseUrl);
  return { httpBaseUrl, wsBaseUrl: stripTrailingSlashes(configuredWs || defaultWsFor(configuredHttp, httpBaseUrl)) };
}

export function resolveServerEndpoint(): ServerEndpoint {
  return readEndpointOverride() ?? buildDefaultEndpoint();
}
