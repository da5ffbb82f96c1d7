import { afterEach, describe, expect, it, vi } from "vitest";
import { isTouchDevice } from "./touchDevice";

afterEach(() => vi.unstubAllGlobals());

describe("isTouchDevice", () => {
  it("is false without a window", () => expect(isTouchDevice()).toBe(false));

  it.each([
    { name: "a coarse pointer", coarse: true, touchStart: false, points: 0, touch: true },
    { name: "touch-start events", coarse: false, touchStart: true, points: 0, touch: true },
    { name: "touch points", coarse: false, touchStart: false, points: 5, touch: true },
    { name: "a mouse only", coarse: false, touchStart: false, points: 0, touch: false },
  ])("with $name: $touch", ({ coarse, touchStart, points, touch }) => {
    const window: Record<string, unknown> = {
      matchMedia: (query: string) => ({ matches: coarse && query === "(pointer: coarse)" }),
      navigator: { maxTouchPoints: points },
    };
    if (touchStart) window.ontouchstart = null;
    vi.stubGlobal("window", window);
    expect(isTouchDevice()).toBe(touch);
  });
});
