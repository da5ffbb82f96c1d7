/**
 * The page's one in-memory store of map bundles: one per map id, replaced when the server shows a
 * different content hash, with concurrent fetches of a map shared and open neighbours fetched ahead.
 */
import { mapBundleSchema, type MapBundle } from "../protocol/map";
import { receiveStrict } from "../protocol/receipt";
import { resolveServerEndpoint } from "./endpoint";
import { gameApiErrorFromBody } from "./gameApiError";
import { fetchJsonWithin, mapBundleFetchTimeoutMs } from "./timedFetch";

export class MapBundleCache {
  readonly entries = new Map<string, MapBundle>();
  readonly inFlight = new Map<string, Promise<MapBundle>>();
  readonly onCacheChangeListeners = new Set<() => void>();
  /** Raised by every clear: a fetch begun under an older generation belongs to the previous server. */
  private generation = 0;

  get size(): number {
    return this.entries.size;
  }

  getCached(mapId: string): MapBundle | undefined {
    return this.entries.get(mapId);
  }

  clear(): void {
    this.generation += 1;
    this.entries.clear();
    this.inFlight.clear();
    this.notify();
  }

  subscribe(listener: () => void): () => void {
    this.onCacheChangeListeners.add(listener);
    return () => void this.onCacheChangeListeners.delete(listener);
  }

  notify(): void {
    for (const listener of [...this.onCacheChangeListeners]) listener();
  }

  /** Stores a bundle that came with a world entry or a transfer; an equal content hash changes nothing. */
  seed(bundle: MapBundle, accessToken?: string, httpBaseUrl?: string): void {
    this.store(bundle.mapId, bundle);
    if (accessToken !== undefined) this.prefetchNeighborsSilently(bundle, accessToken, httpBaseUrl);
  }

  getOrFetch(mapId: string, accessToken: string, httpBaseUrl?: string): Promise<MapBundle> {
    const cached = this.entries.get(mapId);
    if (cached) {
      this.prefetchNeighborsSilently(cached, accessToken, httpBaseUrl);
      return Promise.resolve(cached);
    }
    const pending = this.inFlight.get(mapId);
    if (pending) return pending;
    const fetched = this.fetchAndStore(mapId, accessToken, httpBaseUrl ?? resolveServerEndpoint().httpBaseUrl);
    this.inFlight.set(mapId, fetched);
    return fetched;
  }

  prefetchNeighborsSilently(bundle: MapBundle, accessToken: string, httpBaseUrl?: string): void {
    for (const mapId of bundle.adjacentOpenMapIds) {
      if (this.entries.has(mapId) || this.inFlight.has(mapId)) continue;
      this.getOrFetch(mapId, accessToken, httpBaseUrl).catch(() => undefined);
    }
  }

  private store(mapId: string, bundle: MapBundle): void {
    if (this.entries.get(mapId)?.contentHash === bundle.contentHash) return;
    this.entries.set(mapId, bundle);
    this.notify();
  }

  private async fetchAndStore(mapId: string, accessToken: string, httpBaseUrl: string): Promise<MapBundle> {
    const generation = this.generation;
    const settled = () => {
      if (generation === this.generation) this.inFlight.delete(mapId);
    };
    try {
      const bundle = await fetchMapBundle(mapId, accessToken, httpBaseUrl);
      settled();
      if (generation === this.generation) {
        this.store(mapId, bundle);
        this.prefetchNeighborsSilently(bundle, accessToken, httpBaseUrl);
      }
      return bundle;
    } catch (error) {
      settled();
      throw error;
    }
  }
}

/** GET of one bundle, read strictly; the map id is an upper-case identifier and goes in as is. */
async function fetchMapBundle(mapId: string, accessToken: string, httpBaseUrl: string): Promise<MapBundle> {
  const { ok, status, body } = await fetchJsonWithin(
    `${httpBaseUrl}/api/v1/maps/${mapId}`,
    { method: "GET", headers: { authorization: `Bearer ${accessToken}` } },
    mapBundleFetchTimeoutMs,
  );
  if (!ok) throw gameApiErrorFromBody(body, status, `拉取地图 ${mapId} 失败`);
  return receiveStrict(mapBundleSchema, body);
}

export const mapBundleCache = new MapBundleCache();
