/**
 * Polling of a login-queue ticket. The interval is fixed by the ticket that started the wait and
 * runs from each answer, so a slow server is never asked twice at once.
 */
import type { LoginQueueStatus, LoginQueueTicket } from "../../protocol/world";

export interface QueueTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface QueuePollHandlers {
  poll(ticketId: string): Promise<LoginQueueStatus>;
  /** still waiting: the answer's position, queue length and estimate */
  onWaiting(status: LoginQueueStatus): void;
  onReady(): void;
  onExpired(): void;
}

const browserTimers: QueueTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof globalThis.setTimeout>),
};

export const minimumQueuePollMs = 1000;

export function queuePollInterval(ticket: LoginQueueTicket): number {
  return Math.max(minimumQueuePollMs, ticket.pollAfterMs);
}

/** Starts polling; the returned stop drops any answer still in flight. A failed poll is retried after the interval. */
export function startLoginQueuePolling(
  ticket: LoginQueueTicket,
  handlers: QueuePollHandlers,
  timers: QueueTimers = browserTimers,
): () => void {
  const interval = queuePollInterval(ticket);
  let stopped = false;
  let handle: unknown;

  const arm = () => {
    handle = timers.setTimeout(() => void pollOnce(), interval);
  };
  const pollOnce = async () => {
    let status: LoginQueueStatus;
    try {
      status = await handlers.poll(ticket.ticketId);
    } catch {
      if (!stopped) arm();
      return;
    }
    if (stopped) return;
    if (status.status === "ready") {
      stopped = true;
      handlers.onReady();
    } else if (status.status === "expired") {
      stopped = true;
      handlers.onExpired();
    } else {
      handlers.onWaiting(status);
      arm();
    }
  };

  arm();
  return () => {
    stopped = true;
    timers.clearTimeout(handle);
  };
}
