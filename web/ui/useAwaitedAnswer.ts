/**
 * One intent per answer: once something is sent, the controls that send stay off until the server
 * answers (the answer key changes: a new record, a refusal) or, with a limit, has been silent that
 * long, so a double click or a second tap sends nothing more.
 */
import { useEffect, useRef, useState } from "react";

export interface AwaitedAnswer {
  /** something was sent and its answer has not come */
  readonly awaiting: boolean;
  /** runs `send` unless an answer is awaited */
  sendOnce(send: () => void): void;
}

/** How long a send may stay unanswered before its controls come back. */
export const answerSilenceLimitMs = 10_000;

const sameKey = (a: readonly unknown[], b: readonly unknown[]): boolean =>
  a.length === b.length && a.every((part, index) => Object.is(part, b[index]));

export function useAwaitedAnswer(answerKey: readonly unknown[], silenceLimitMs?: number): AwaitedAnswer {
  const [sentAt, setSentAt] = useState<readonly unknown[] | undefined>(undefined);
  // read by a second click that comes before the first one's render
  const sentNow = useRef<readonly unknown[] | undefined>(undefined);
  const awaiting = sentAt !== undefined && sameKey(sentAt, answerKey);

  useEffect(() => {
    if (!awaiting || silenceLimitMs === undefined) return undefined;
    const timer = setTimeout(() => {
      sentNow.current = undefined;
      setSentAt(undefined);
    }, silenceLimitMs);
    return () => clearTimeout(timer);
  }, [awaiting, silenceLimitMs]);

  return {
    awaiting,
    sendOnce(send) {
      if (sentNow.current !== undefined && sameKey(sentNow.current, answerKey)) return;
      sentNow.current = answerKey;
      setSentAt(answerKey);
      send();
    },
  };
}
