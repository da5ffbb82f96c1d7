/**
 * The overview and the one-at-a-time actions of a REST dialog (social panel, guild): load on
 * opening without an initial overview, run one action at a time, reload after each success, and
 * show a failure as banner and warning toast.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import type { ToastTone } from "../net/worldSessionTypes";
import { failureText, type ToastCallback } from "./panelFeedback";

export interface OverviewDialogOptions<T> {
  initial: T | undefined;
  load: () => Promise<T>;
  /** banner text of a failed load without a message */
  loadFallback: string;
  /** every overview loaded */
  onLoaded: (overview: T) => void;
  onToast: ToastCallback | undefined;
}

export interface DialogAction<R> {
  call: () => Promise<R>;
  /** the success toast, from the answer */
  toast: (answer: R) => readonly [string, ToastTone];
  fallback: string;
  /** after success, before the reload: clear the form */
  done?: () => void;
}

/** Runs one action unless another is running. */
export type RunAction = <R>(action: DialogAction<R>) => void;

export interface OverviewDialog<T> {
  overview: T | undefined;
  loading: boolean;
  busy: boolean;
  error: string | undefined;
  reload: () => void;
  run: RunAction;
}

/** What a dialog's sections take to run their actions. */
export interface DialogActionProps {
  token: string;
  characterId: string;
  busy: boolean;
  run: RunAction;
}

export function useOverviewDialog<T>(options: OverviewDialogOptions<T>): OverviewDialog<T> {
  const [overview, setOverview] = useState<T | undefined>(options.initial);
  const [loading, setLoading] = useState(options.initial === undefined);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | undefined>(undefined);
  // A ref and not only state: two clicks within one render must not send two requests.
  const busyRef = useRef(false);
  const mounted = useRef(true);
  const latest = useRef(options);
  latest.current = options;

  // Loads may overlap (a reload after an action, "刷新"): only the newest one's answer lands.
  const newestLoad = useRef(0);
  const reload = useCallback((): void => {
    const mine = ++newestLoad.current;
    const wanted = () => mounted.current && newestLoad.current === mine;
    setLoading(true);
    setError(undefined);
    latest.current
      .load()
      .then((loaded) => {
        if (!wanted()) return;
        setOverview(loaded);
        latest.current.onLoaded(loaded);
      })
      .catch((failure: unknown) => {
        if (wanted()) setError(failureText(failure, latest.current.loadFallback));
      })
      .finally(() => {
        if (wanted()) setLoading(false);
      });
  }, []);

  useEffect(() => {
    mounted.current = true;
    if (latest.current.initial === undefined) reload();
    return () => {
      mounted.current = false;
    };
  }, [reload]);

  const run = useCallback(
    <R>(action: DialogAction<R>): void => {
      if (busyRef.current) return;
      busyRef.current = true;
      setBusy(true);
      setError(undefined);
      action
        .call()
        .then((answer) => {
          if (!mounted.current) return;
          action.done?.();
          const [text, tone] = action.toast(answer);
          latest.current.onToast?.(text, tone);
          reload();
        })
        .catch((failure: unknown) => {
          if (!mounted.current) return;
          const text = failureText(failure, action.fallback);
          setError(text);
          latest.current.onToast?.(text, "warning");
        })
        .finally(() => {
          busyRef.current = false;
          if (mounted.current) setBusy(false);
        });
    },
    [reload],
  );

  return { overview, loading, busy, error, reload, run };
}
