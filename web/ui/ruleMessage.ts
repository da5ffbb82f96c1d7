/**
 * The browser words its validation bubbles in the web view's locale, not in the page's language; a
 * field with a rule carries the page's own sentence for it instead.
 */
import { useLayoutEffect, useRef } from "react";

/** Puts `message` on the field while its own constraints fail, and clears it while they hold. */
export function explainRule(field: HTMLInputElement, message: string): void {
  field.setCustomValidity("");
  if (!field.validity.valid) field.setCustomValidity(message);
}

/**
 * The field's ref and its invalid handler: the rule is judged again after every change of the value
 * (typed or set by the page) and whenever the browser reports the field.
 */
export function useRuleMessage(message: string | undefined, value: string) {
  const ref = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => {
    if (ref.current && message !== undefined) explainRule(ref.current, message);
  }, [message, value]);
  const onInvalid = (event: { currentTarget: HTMLInputElement }) => {
    if (message !== undefined) explainRule(event.currentTarget, message);
  };
  return { ref, onInvalid };
}
