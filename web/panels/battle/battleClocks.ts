/** The overlay's two clocks: time since the battle began and seconds left for the current choice. */
import { useEffect, useRef, useState } from "react";
import type { BattlePhase } from "../../protocol/battle";

const elapsedTickMs = 1000;
const countdownTickMs = 500;

export const elapsedSeconds = (start: number, now: number): number => Math.max(0, Math.floor((now - start) / 1000));

export const countdownSeconds = (deadline: number, now: number): number => Math.max(0, Math.ceil((deadline - now) / 1000));

/** Counts from `startedAtEpochMs`, or from the moment the clock starts without one; stops once finished. */
export function useElapsedSeconds(startedAtEpochMs: number | undefined, phase: BattlePhase): number {
  const [seconds, setSeconds] = useState(0);
  // kept across phases: the finish stops the clock where it stood instead of starting it over
  const shownSince = useRef<number | undefined>(undefined);
  useEffect(() => {
    const start = startedAtEpochMs ?? (shownSince.current ??= Date.now());
    const update = (): void => setSeconds(elapsedSeconds(start, Date.now()));
    update();
    if (phase !== "active") return undefined;
    const timer = window.setInterval(update, elapsedTickMs);
    return () => window.clearInterval(timer);
  }, [startedAtEpochMs, phase]);
  return seconds;
}

/** Seconds left while the battle is active and a deadline is set; undefined otherwise. */
export function useCountdownSeconds(turnDeadlineAtMs: number | null, phase: BattlePhase): number | undefined {
  const [seconds, setSeconds] = useState<number | undefined>(undefined);
  useEffect(() => {
    if (turnDeadlineAtMs === null || phase !== "active") {
      setSeconds(undefined);
      return undefined;
    }
    const update = (): void => setSeconds(countdownSeconds(turnDeadlineAtMs, Date.now()));
    update();
    const timer = window.setInterval(update, countdownTickMs);
    return () => window.clearInterval(timer);
  }, [turnDeadlineAtMs, phase]);
  return seconds;
}
