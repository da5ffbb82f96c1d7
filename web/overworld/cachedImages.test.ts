import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

/** Files the fake network can serve, by URL, with their natural width. */
const served = new Map<string, number>();
const requested: string[] = [];

class FakeImage {
  crossOrigin = "";
  decoding = "";
  naturalWidth = 0;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  set src(url: string) {
    requested.push(`${url} ${this.crossOrigin} ${this.decoding}`);
    queueMicrotask(() => {
      const width = served.get(url);
      if (width === undefined) return this.onerror?.();
      this.naturalWidth = width;
      this.onload?.();
    });
  }
}

let cache: typeof import("./cachedImages");

beforeEach(async () => {
  vi.stubGlobal("Image", FakeImage);
  vi.stubGlobal("navigator", { userAgent: "X11; Linux x86_64" });
  vi.resetModules();
  cache = await import("./cachedImages");
});

afterEach(() => {
  vi.unstubAllGlobals();
  served.clear();
  requested.length = 0;
});

const url = (path: string) => `local-asset://localhost/${path}`;

describe("loadCachedImage", () => {
  it("requests each URL once, anonymously and decoded asynchronously, and shares the answer", async () => {
    served.set(url("maps/velmora/a_bottom.webp"), 256);
    const [first, second] = await Promise.all([
      cache.loadCachedImage("maps/velmora/a_bottom.webp"),
      cache.loadCachedImage("/maps/velmora/a_bottom.webp"),
    ]);
    expect(first).toBeInstanceOf(FakeImage);
    expect(second).toBe(first);
    expect(requested).toEqual([`${url("maps/velmora/a_bottom.webp")} anonymous async`]);
  });

  it.each([
    ["missing", undefined],
    ["empty", 0],
  ])("gives undefined for a %s file and does not ask again while the cache is unchanged", async (_, width) => {
    if (width !== undefined) served.set(url("x.webp"), width);
    expect(await cache.loadCachedImage("x.webp")).toBeUndefined();
    expect(await cache.loadCachedImage("x.webp")).toBeUndefined();
    expect(requested).toHaveLength(1);
  });

  it("asks again for a failed file once the cache state changed, and keeps images that loaded", async () => {
    served.set(url("kept.webp"), 16);
    const kept = await cache.loadCachedImage("kept.webp");
    expect(await cache.loadCachedImage("baked-later.webp")).toBeUndefined();
    const before = cache.currentCacheGeneration();

    served.set(url("baked-later.webp"), 32);
    cache.forgetFailedImageLoads();

    expect(cache.currentCacheGeneration()).toBe(before + 1);
    expect((await cache.loadCachedImage("baked-later.webp"))?.naturalWidth).toBe(32);
    expect(await cache.loadCachedImage("kept.webp")).toBe(kept);
    expect(requested.map((r) => r.split(" ")[0])).toEqual([
      url("kept.webp"),
      url("baked-later.webp"),
      url("baked-later.webp"),
    ]);
  });

  it("asks again after a cache change for a load that was still under way", async () => {
    const pending = cache.loadCachedImage("late.webp");
    cache.forgetFailedImageLoads();
    expect(await pending).toBeUndefined();
    served.set(url("late.webp"), 16);
    expect(await cache.loadCachedImage("late.webp")).toBeInstanceOf(FakeImage);
    expect(requested).toHaveLength(2);
  });
});
