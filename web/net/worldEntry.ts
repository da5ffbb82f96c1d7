/** World entry over HTTP: a seat reservation in the world room, or a place in the login queue. */
import { receiveStrict } from "../protocol/receipt";
import {
  loginQueueTicketSchema,
  worldEnterResponseSchema,
  type WorldEnterRequest,
  type WorldEnterResponse,
} from "../protocol/world";
import { GameQueuePendingError, gameApiErrorFromBody } from "./gameApiError";
import { fetchJsonWithin, worldEntryTimeoutMs } from "./timedFetch";

export interface WorldEntryRequest {
  readonly accessToken: string;
  readonly characterId: string;
  readonly preferredChannelId?: number;
  readonly queueTicketId?: string;
}

/**
 * POSTs "/api/v1/world/enter". Status 202 fails with `GameQueuePendingError`, any other status
 * outside 2xx with `GameApiError`, a malformed answer with the validation error, no answer in time
 * with `NetworkTimeoutError`.
 */
export async function requestWorldEntry(httpBaseUrl: string, request: WorldEntryRequest): Promise<WorldEnterResponse> {
  const body: WorldEnterRequest = {
    characterId: request.characterId,
    preferredChannelId: request.preferredChannelId ?? 1,
    ...(request.queueTicketId === undefined ? {} : { queueTicketId: request.queueTicketId }),
  };
  const { status, ok, body: answer } = await fetchJsonWithin(
    `${httpBaseUrl}/api/v1/world/enter`,
    {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${request.accessToken}` },
      body: JSON.stringify(body),
    },
    worldEntryTimeoutMs,
  );
  if (status === 202) throw new GameQueuePendingError(receiveStrict(loginQueueTicketSchema, answer));
  if (!ok) throw gameApiErrorFromBody(answer, status, `进图失败 (HTTP ${status})`);
  return receiveStrict(worldEnterResponseSchema, answer);
}
