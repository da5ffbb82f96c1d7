import { describe, expect, it } from "vitest";
import type { LoginQueueStatus, LoginQueueTicket } from "../../protocol/world";
import { queuePollInterval, startLoginQueuePolling, type QueueTimers } from "./loginQueue";

/** Timers run by hand: `fire` runs the armed callback and lets its poll settle. */
function manualTimers() {
  const armed: { run: () => void; ms: number; cleared: boolean }[] = [];
  const timers: QueueTimers = {
    setTimeout: (run, ms) => {
      const entry = { run, ms, cleared: false };
      armed.push(entry);
      return entry;
    },
    clearTimeout: (handle) => void ((handle as { cleared: boolean }).cleared = true),
  };
  const pending = () => armed.filter((entry) => !entry.cleared);
  const fire = async () => {
    const next = pending()[0];
    if (!next) throw new Error("no timer armed");
    next.cleared = true;
    next.run();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { timers, armed, pending, fire };
}

const ticket = (pollAfterMs: number): LoginQueueTicket => ({
  queued: true,
  ticketId: "ticket-00000001",
  characterId: "7d9e8f10-2a3b-4c5d-8e6f-0a1b2c3d4e5f",
  preferredChannelId: 1,
  position: 3,
  queueLength: 5,
  estimatedWaitSeconds: 30,
  pollAfterMs,
});

const status = (state: LoginQueueStatus["status"], position = 1, pollAfterMs = 200): LoginQueueStatus => ({
  ticketId: "ticket-00000001",
  status: state,
  position,
  queueLength: position + 1,
  estimatedWaitSeconds: position * 10,
  pollAfterMs,
});

function recorder(answers: (LoginQueueStatus | Error)[]) {
  const events: string[] = [];
  return {
    events,
    handlers: {
      poll: (ticketId: string) => {
        events.push(`poll ${ticketId}`);
        const next = answers.shift();
        return next instanceof Error || next === undefined ? Promise.reject(next ?? new Error("none")) : Promise.resolve(next);
      },
      onWaiting: (s: LoginQueueStatus) => void events.push(`waiting ${s.position}`),
      onReady: () => void events.push("ready"),
      onExpired: () => void events.push("expired"),
    },
  };
}

describe("login-queue polling", () => {
  it.each([
    [500, 1000],
    [1000, 1000],
    [2500, 2500],
  ])("a first ticket asking %i ms polls every %i ms, whatever later answers say", async (asked, every) => {
    expect(queuePollInterval(ticket(asked))).toBe(every);
    const clock = manualTimers();
    const { handlers } = recorder([status("waiting", 2, 50), status("waiting", 1, 9000)]);
    startLoginQueuePolling(ticket(asked), handlers, clock.timers);
    await clock.fire();
    await clock.fire();
    expect(clock.armed.map((entry) => entry.ms)).toEqual([every, every, every]);
  });

  it("waits, then enters on ready and stops polling", async () => {
    const clock = manualTimers();
    const { events, handlers } = recorder([status("waiting", 2), status("waiting", 1), status("ready", 0)]);
    startLoginQueuePolling(ticket(1000), handlers, clock.timers);
    expect(events).toEqual([]);
    await clock.fire();
    await clock.fire();
    await clock.fire();
    expect(events).toEqual(["poll ticket-00000001", "waiting 2", "poll ticket-00000001", "waiting 1", "poll ticket-00000001", "ready"]);
    expect(clock.pending()).toEqual([]);
  });

  it("an expired ticket ends the wait", async () => {
    const clock = manualTimers();
    const { events, handlers } = recorder([status("expired", 0)]);
    startLoginQueuePolling(ticket(1000), handlers, clock.timers);
    await clock.fire();
    expect(events).toEqual(["poll ticket-00000001", "expired"]);
    expect(clock.pending()).toEqual([]);
  });

  it("a failed poll is silent and the timer goes on", async () => {
    const clock = manualTimers();
    const { events, handlers } = recorder([new Error("offline"), status("ready", 0)]);
    startLoginQueuePolling(ticket(1000), handlers, clock.timers);
    await clock.fire();
    expect(events).toEqual(["poll ticket-00000001"]);
    await clock.fire();
    expect(events.at(-1)).toBe("ready");
  });

  it("stopping clears the timer and drops an answer still in flight", async () => {
    const clock = manualTimers();
    let answer: (s: LoginQueueStatus) => void = () => undefined;
    const events: string[] = [];
    const stop = startLoginQueuePolling(
      ticket(1000),
      {
        poll: () => new Promise((resolve) => void (answer = resolve)),
        onWaiting: () => void events.push("waiting"),
        onReady: () => void events.push("ready"),
        onExpired: () => void events.push("expired"),
      },
      clock.timers,
    );
    await clock.fire();
    stop();
    answer(status("ready", 0));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(events).toEqual([]);
    expect(clock.pending()).toEqual([]);

    const idle = manualTimers();
    startLoginQueuePolling(ticket(1000), recorder([]).handlers, idle.timers)();
    expect(idle.pending()).toEqual([]);
  });
});
