import { defaultServerHost, defaultServerPort } from "../protocol/constants";
import { readFields } from "../protocol/receipt";
import {
  loadLocalRecord,
  localRecord,
  removeLocalRecord,
  writeLocalRecord,
  type RecordStorage,
} from "../settings/localRecord";

export type ServerEndpoint = {
  httpBaseUrl: string;
  wsBaseUrl: string;
};

/** The part of the Web Storage interface the override needs. */
export type EndpointStorage = RecordStorage;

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

const endpointOverride = localRecord(endpointOverrideStorageKey, (value): ServerEndpoint | undefined => {
  const stored = readFields(value);
  const httpBaseUrl = stored.text("httpBaseUrl");
  if (httpBaseUrl === undefined) return undefined;
  try {
    return normalizeEndpoint(httpBaseUrl, stored.text("wsBaseUrl"));
  } catch {
    return undefined;
  }
});

export const endpointWriteRefusedMessage = "服务器地址未能保存：本地存储拒绝写入（空间已满或已被禁用）";

export function readEndpointOverride(storage?: EndpointStorage): ServerEndpoint | null {
  return loadLocalRecord(endpointOverride, () => null, storage);
}

/** Stores the normalised override; a storage that refuses the text fails with a message the lobby shows. */
export function saveEndpointOverride(
  httpText: string,
  wsText: string,
  storage?: EndpointStorage,
): ServerEndpoint {
  const endpoint = normalizeEndpoint(httpText, wsText);
  const written = writeLocalRecord(endpointOverride, endpoint, storage);
  if (!written.ok) {
    throw new Error(endpointWriteRefusedMessage, { cause: written });
  }
  return endpoint;
}

export function clearEndpointOverride(storage?: EndpointStorage): void {
  removeLocalRecord(endpointOverride, storage);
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
