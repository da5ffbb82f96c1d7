/**
 * Every wait on the game server ends: a request, a room join or a room leave that takes longer
 * than its allowance fails with a message the user can act on, and the controls come back.
 */
import { readJsonBody } from "./gameApiError";

/** A REST call: login, characters, panels, queue polls. */
export const restRequestTimeoutMs = 20_000;
/** The HTTP half of world entry. */
export const worldEntryTimeoutMs = 15_000;
/** One map bundle. */
export const mapBundleFetchTimeoutMs = 20_000;
/** Taking a seat in a world or battle room (world entry, map transfer, battle). */
export const roomJoinTimeoutMs = 15_000;
/** From joining the next map's room to its "world_ready". */
export const worldReadyTimeoutMs = 15_000;
/** A room leave with consent; past it the connection is closed without waiting. */
export const roomLeaveTimeoutMs = 3_000;

/** The server did not answer in time. */
export class NetworkTimeoutError extends Error {
  constructor(timeoutMs: number) {
    super(`服务器 ${Math.round(timeoutMs / 1000)} 秒内没有响应，请检查网络或服务器地址后重试`);
    this.name = "NetworkTimeoutError";
  }
}

/** The promise, or a NetworkTimeoutError once the allowance is over; `onTimeout` runs then. */
export function within<T>(promise: Promise<T>, timeoutMs: number, onTimeout?: () => void): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => {
      onTimeout?.();
      reject(new NetworkTimeoutError(timeoutMs));
    }, timeoutMs);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

export interface JsonAnswer {
  readonly status: number;
  readonly ok: boolean;
  /** an empty or non-JSON body reads as an empty record */
  readonly body: unknown;
}

/** One request and its JSON body under one allowance; past it the request is aborted. */
export function fetchJsonWithin(url: string, init: RequestInit, timeoutMs: number): Promise<JsonAnswer> {
  const abort = new AbortController();
  const answer = (async () => {
    const response = await fetch(url, { ...init, signal: abort.signal });
    return { status: response.status, ok: response.ok, body: await readJsonBody(response) };
  })();
  return within(answer, timeoutMs, () => abort.abort());
}
