import { readFields } from "../protocol/receipt";
import type { LoginQueueTicket } from "../protocol/world";

/** A game-server answer outside 200 to 299. */
export class GameApiError extends Error {
  readonly code: string;
  readonly status: number;

  constructor(code: string, message: string, status: number) {
    super(message);
    this.name = "GameApiError";
    this.code = code;
    this.status = status;
  }
}

/** World entry put the player into the login queue (status 202). */
export class GameQueuePendingError extends Error {
  readonly queued: LoginQueueTicket;

  constructor(queued: LoginQueueTicket) {
    super(`服务器满载排队中（第 ${queued.position} 位）`);
    this.name = "GameQueuePendingError";
    this.queued = queued;
  }
}

/** The answer body as JSON; an empty or non-JSON body reads as an empty record. */
export async function readJsonBody(response: Response): Promise<unknown> {
  const text = await response.text();
  try {
    return text === "" ? {} : (JSON.parse(text) as unknown);
  } catch {
    return {};
  }
}

/**
 * The error of a failed answer from the envelope {"error": {"code", "message"}}; a missing, null or
 * non-text field takes the fallback, an empty text is kept.
 */
export function gameApiErrorFromBody(body: unknown, status: number, fallbackMessage: string): GameApiError {
  const envelope = readFields(readFields(body).value("error"));
  return new GameApiError(
    envelope.text("code", `HTTP_${status}`),
    envelope.text("message", fallbackMessage),
    status,
  );
}
