/** Whether the page runs on a touch screen, which decides the on-screen controls in "auto" mode. */
export function isTouchDevice(): boolean {
  if (typeof window === "undefined") return false;
  if (typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches) return true;
  if ("ontouchstart" in window) return true;
  return (window.navigator?.maxTouchPoints ?? 0) > 0;
}
