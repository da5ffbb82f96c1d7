import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { MapBundleCache } from "../../../web/net/mapBundleCache";
import { GameApiError } from "../../../web/net/gameApiError";
import { ProtocolValidationError } from "../../../web/protocol/receipt";
import type { MapBundle } from "../../../web/protocol/map";
import { accessToken } from "../../server/fixtures";
import { startStandInServer, type StandInServer } from "../../server/standInServer";

let server: StandInServer;
// Room traffic over loopback is quick, but a busy machine must not turn a wait into a failure.
vi.setConfig({ expect: { poll: { timeout: 5000 } } });
let cache: MapBundleCache;
let notified: number;

beforeAll(async () => {
  server = await startStandInServer();
});

afterAll(async () => {
  await server.stop();
});

// Prefetching spreads over the whole map graph; let it settle so that no test sees another's requests.
afterEach(async () => {
  await expect.poll(() => cache.inFlight.size, { timeout: 5000 }).toBe(0);
});

beforeEach(() => {
  server.reset();
  cache = new MapBundleCache();
  notified = 0;
  cache.subscribe(() => void (notified += 1));
});

/** The map ids fetched so far, in request order. */
const fetchedMaps = () => server.requests.filter((r) => r.url.startsWith("/api/v1/maps/")).map((r) => r.url.slice("/api/v1/maps/".length));

const servedBundle = (mapId: string) => structuredClone(server.maps.bundle(mapId)) as MapBundle;

describe("map-bundle cache", () => {
  it("shares one fetch between concurrent callers and sends only the bearer header", async () => {
    const [first, second] = await Promise.all([
      cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl),
      cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl),
    ]);
    expect(first).toBe(second);
    expect(first).toMatchObject({ mapId: "MAP_ROUTE1", width: 20, height: 40 });
    expect(fetchedMaps()[0]).toBe("MAP_ROUTE1");
    expect(fetchedMaps().filter((id) => id === "MAP_ROUTE1")).toHaveLength(1);
    expect(server.requests[0]?.headers.authorization).toBe(`Bearer ${accessToken}`);
    expect(server.requests[0]?.headers["content-type"]).toBeUndefined();
  });

  it("fails a 404 without a body with the fallback code and text, and fetches again next time", async () => {
    server.script({ status: 404 });
    const failure = await cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(GameApiError);
    expect(failure).toMatchObject({ code: "HTTP_404", message: "拉取地图 MAP_ROUTE1 失败", status: 404 });
    expect(cache.inFlight.size).toBe(0);
    await expect(cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl)).resolves.toMatchObject({ mapId: "MAP_ROUTE1" });
    expect(fetchedMaps().slice(0, 2)).toEqual(["MAP_ROUTE1", "MAP_ROUTE1"]);
  });

  it("keeps a bundle of equal content hash and replaces one of another hash, notifying once", () => {
    const bundle = servedBundle("MAP_FERROW_CITY_MART");
    cache.seed(bundle);
    expect(notified).toBe(1);
    cache.seed(structuredClone(bundle));
    expect(notified).toBe(1);
    expect(cache.getCached("MAP_FERROW_CITY_MART")).toBe(bundle);

    server.maps.setContentHash("MAP_FERROW_CITY_MART", "feedface00000001");
    const changed = servedBundle("MAP_FERROW_CITY_MART");
    cache.seed(changed);
    expect(notified).toBe(2);
    expect(cache.getCached("MAP_FERROW_CITY_MART")?.contentHash).toBe("feedface00000001");
    expect(cache.size).toBe(1);
  });

  it("fetches every map reachable through open neighbours once after a seed with a token", async () => {
    cache.seed(servedBundle("MAP_CORVIN_TOWN"), accessToken, server.httpBaseUrl);
    await expect.poll(() => cache.size, { timeout: 5000 }).toBe(16);
    await expect.poll(() => cache.inFlight.size).toBe(0);
    const fetched = fetchedMaps();
    expect(new Set(fetched).size).toBe(fetched.length);
    expect(fetched).toHaveLength(15);
    expect(fetched.slice(0, 3)).toEqual(["MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F", "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB", "MAP_ROUTE1"]);
  });

  it("stores nothing from a fetch that began before the last clear", async () => {
    const late = cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl);
    cache.clear();
    const fresh = cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl);
    expect(cache.inFlight.get("MAP_ROUTE1")).toBe(fresh);
    await late;
    expect(cache.inFlight.get("MAP_ROUTE1")).toBe(fresh);
    await fresh;
    expect(cache.getCached("MAP_ROUTE1")).toBe(await fresh);
  });

  it("keeps the cache empty when only the old fetch ran, and prefetches nothing from it", async () => {
    const late = cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl);
    cache.clear();
    await expect(late).resolves.toMatchObject({ mapId: "MAP_ROUTE1" });
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(cache.size).toBe(0);
    expect(fetchedMaps()).toEqual(["MAP_ROUTE1"]);
  });

  it("refuses a bundle that fails validation and does not store it", async () => {
    server.script({ status: 200, json: { ...servedBundle("MAP_ROUTE1"), width: -1 } });
    const failure = await cache.getOrFetch("MAP_ROUTE1", accessToken, server.httpBaseUrl).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ProtocolValidationError);
    expect((failure as ProtocolValidationError).violation.path).toBe("width");
    expect(cache.size).toBe(0);
  });

  it("empties on clear, tells its listeners, and stops telling an unsubscribed one", () => {
    const unsubscribe = cache.subscribe(() => void (notified += 10));
    cache.seed(servedBundle("MAP_ROUTE1"));
    expect(notified).toBe(11);
    unsubscribe();
    cache.clear();
    expect(notified).toBe(12);
    expect(cache.size).toBe(0);
  });
});
