/** The keep-or-revert countdown after a change of full screen or interface scale. */
import { useCallback, useEffect, useRef, useState } from "react";
import type { KeybindingConfig } from "../../overworld/keybindings";
import type { ClientSettings } from "../../settings/clientSettings";

/** What was in force before the save, to return to. */
export interface VideoRollback {
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
}

export interface VideoConfirm {
  /** seconds left, while a confirmation is pending */
  remainingSeconds: number | undefined;
  start(previous: VideoRollback, seconds: number): void;
  /** ends the confirmation without a rollback */
  keep(): void;
  revertNow(): void;
}

/**
 * Counts down once a second and rolls back at 0. The countdown lives as long as the component
 * that holds it, so it goes on while the dialog is closed; a rollback never runs twice at once.
 */
export function useVideoConfirm(rollBack: (previous: VideoRollback) => void | Promise<void>): VideoConfirm {
  const [pending, setPending] = useState<{ previous: VideoRollback; remainingSeconds: number }>();
  const latestRollBack = useRef(rollBack);
  const rollingBack = useRef(false);
  useEffect(() => {
    latestRollBack.current = rollBack;
  });

  const runRollback = useCallback((previous: VideoRollback) => {
    if (rollingBack.current) return;
    rollingBack.current = true;
    setPending(undefined);
    void (async () => {
      try {
        await latestRollBack.current(previous);
      } finally {
        rollingBack.current = false;
      }
    })();
  }, []);

  const active = pending !== undefined;
  useEffect(() => {
    if (!active) return undefined;
    const timer = setInterval(() => {
      setPending((current) => current && { ...current, remainingSeconds: Math.max(0, current.remainingSeconds - 1) });
    }, 1000);
    return () => clearInterval(timer);
  }, [active]);

  useEffect(() => {
    if (pending !== undefined && pending.remainingSeconds <= 0) runRollback(pending.previous);
  }, [pending, runRollback]);

  return {
    remainingSeconds: pending?.remainingSeconds,
    start: useCallback((previous, seconds) => setPending({ previous, remainingSeconds: seconds }), []),
    keep: useCallback(() => setPending(undefined), []),
    revertNow: useCallback(() => {
      if (pending) runRollback(pending.previous);
    }, [pending, runRollback]),
  };
}
