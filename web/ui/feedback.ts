/** The page's feedback: one toast at a time (no timer) and one error banner. */
import { useMemo, useState } from "react";
import type { ToastTone } from "../net/worldSessionTypes";

export type { ToastTone };

export interface Toast {
  text: string;
  tone: ToastTone;
}

/** Stable for the life of the page, so long-lived callbacks may keep them. */
export interface FeedbackActions {
  /** replaces the toast in view */
  showToast(text: string, tone: ToastTone): void;
  clearToast(): void;
  showError(text: string): void;
  /** called when an action that can fail starts */
  clearError(): void;
}

export interface Feedback {
  toast: Toast | undefined;
  errorBanner: string | undefined;
  actions: FeedbackActions;
}

export function useFeedback(): Feedback {
  const [toast, setToast] = useState<Toast | undefined>(undefined);
  const [errorBanner, setErrorBanner] = useState<string | undefined>(undefined);
  const actions = useMemo<FeedbackActions>(
    () => ({
      showToast: (text, tone) => setToast({ text, tone }),
      clearToast: () => setToast(undefined),
      showError: (text) => setErrorBanner(text),
      clearError: () => setErrorBanner(undefined),
    }),
    [],
  );
  return { toast, errorBanner, actions };
}
