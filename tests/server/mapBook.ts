/**
 * The stand-in's map bundles: the sixteen bundles the game-data generator wrote next to the
 * embedded descriptors (tools/gen-game-data.mjs), with real sizes, warps and connections. A test
 * may change a bundle's content hash or size, or make its fetch fail.
 */
import generatedBundles from "../../web/data/generated/mapBundles.json";
import type { MapBundle } from "../../web/protocol/map";
import type { RestAnswer } from "./restRoutes";

const pristine = generatedBundles as unknown as readonly MapBundle[];

export class MapBook {
  private readonly bundles = new Map<string, MapBundle>();
  private readonly refused = new Map<string, RestAnswer>();

  constructor() {
    this.reset();
  }

  /** Back to the generated bundles, nothing refused. */
  reset(): void {
    this.bundles.clear();
    this.refused.clear();
    for (const bundle of pristine) this.bundles.set(bundle.mapId, structuredClone(bundle));
  }

  /** The bundle as served now (read it, do not change it), or undefined for an unknown map. */
  bundle(mapId: string): MapBundle | undefined {
    return this.bundles.get(mapId);
  }

  setContentHash(mapId: string, contentHash: string): void {
    const bundle = this.bundles.get(mapId);
    if (bundle) this.bundles.set(mapId, { ...bundle, contentHash });
  }

  /** Serves the map with another size (its grids stay as they are) under a new content hash. */
  resize(mapId: string, width: number, height: number): void {
    const bundle = this.bundles.get(mapId);
    if (bundle) this.bundles.set(mapId, { ...bundle, width, height, contentHash: `${bundle.contentHash}-${width}x${height}` });
  }

  /** Every later fetch of the map gets this answer until reset. */
  refuse(mapId: string, answer: RestAnswer): void {
    this.refused.set(mapId, answer);
  }

  /** The answer of "GET /api/v1/maps/{mapId}". */
  answer(mapId: string): RestAnswer {
    const refusal = this.refused.get(mapId);
    if (refusal) return refusal;
    const bundle = this.bundle(mapId);
    return bundle
      ? { status: 200, json: bundle }
      : { status: 404, json: { error: { code: "MAP_NOT_FOUND", message: "地图不存在" } } };
  }
}
