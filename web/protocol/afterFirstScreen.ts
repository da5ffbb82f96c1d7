/** The first screen is drawn well within this after the main script runs. */
const firstScreenMs = 500;

/**
 * Runs work that the first screen does not need but a later screen would wait for: once the page
 * is idle after its first screen. Outside a page (tests, the stand-in) it never runs.
 */
export function afterFirstScreen(work: () => void): void {
  if (typeof window === "undefined") return;
  const idle = window.requestIdleCallback ?? ((later: () => void) => setTimeout(later, 0));
  setTimeout(() => idle(work), firstScreenMs);
}
