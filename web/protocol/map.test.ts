import { describe, expect, it } from "vitest";
import mapBundles from "../data/generated/mapBundles.json";
import { MapId } from "./enums";
import { borderCellAt, mapBundleSchema, mapCellAt, mapNpcSchema, mapWarpSchema, type MapBundle } from "./map";
import { receiveStrict, validate } from "./receipt";

const bundle: MapBundle = {
  mapId: "MAP_ROUTE1",
  contentHash: "abcdef12",
  goldenRegion: "route_1",
  name: { "zh-Hans": "1号道路", en: "Route 1" },
  width: 3,
  height: 2,
  allowRunning: true,
  allowCycling: false,
  tilesetPairSlug: "general__corvin_town",
  borderWidth: 2,
  borderHeight: 2,
  borderMetatileIds: [10, 11, 12, 13],
  borderLayerTypes: [0, 1, 2, 0],
  metatileIdGrid: [1, 2, 3, 4, 5],
  layerTypeGrid: [0, 1, 2, 0, 1],
  collisionGrid: [0, 1, 2, 0],
  tileKindGrid: ["normal", "tall_grass", "water"],
  warps: [{ status: "open", warpIndex: 0, x: 1, y: 1, destMapId: "MAP_CORVIN_TOWN" }],
  connections: [{ status: "closed_boundary", direction: "up", offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" }],
  npcs: [
    { localIndex: 0, graphicsSlug: "boy", x: -1, y: 0, facing: "down", isInteractableStarterHollin: false, roleKind: "villager" },
  ],
  adjacentOpenMapIds: ["MAP_CORVIN_TOWN"],
};

describe("MapBundle", () => {
  it("validates and drops keys it does not define", () => {
    const value = receiveStrict(mapBundleSchema, { ...bundle, extra: true });
    expect(value).toEqual(bundle);
    expect(value).not.toHaveProperty("extra");
  });

  it.each([
    ["contentHash of 7 characters", { contentHash: "abcdef1" }],
    ["width 0", { width: 0 }],
    ["borderHeight 0", { borderHeight: 0 }],
    ["empty tileset slug", { tilesetPairSlug: "" }],
    ["layer type 3", { layerTypeGrid: [3] }],
    ["negative metatile", { metatileIdGrid: [-1] }],
    ["unknown tile kind", { tileKindGrid: ["lava"] }],
    ["unknown map id", { mapId: "MAP_ROUTE3" }],
    ["name without en", { name: { "zh-Hans": "x" } }],
    ["fractional collision", { collisionGrid: [0.5] }],
  ])("fails strict validation with %s", (_, change) => {
    expect(() => receiveStrict(mapBundleSchema, { ...bundle, ...change })).toThrow();
  });

  it("does not compare grid lengths with the map size", () => {
    expect(validate(mapBundleSchema, { ...bundle, collisionGrid: [] }).ok).toBe(true);
  });

  it("accepts every generated bundle", () => {
    expect(mapBundles.map((b) => receiveStrict(mapBundleSchema, b).mapId)).toEqual(MapId.values);
  });
});

describe("MapWarp and MapNpc", () => {
  it.each([
    [{ status: "locked", warpIndex: 0, x: 1, y: 1, messageKey: "MAP_WARP_LOCKED_PHASE1" }, true],
    [{ status: "locked", warpIndex: 0, x: 1, y: 1, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" }, false],
    [{ status: "ajar", warpIndex: 0, x: 1, y: 1, destMapId: "MAP_ROUTE1" }, false],
    [{ status: "open", warpIndex: 0, x: -1, y: 1, destMapId: "MAP_ROUTE1" }, false],
    [{ status: "open", warpIndex: 0, x: 0, y: 1, destMapId: "MAP_ROUTE1" }, true],
  ])("warp %j valid: %s", (warp, ok) => {
    expect(validate(mapWarpSchema, warp).ok).toBe(ok);
  });

  it("accepts negative NPC positions", () => {
    expect(validate(mapNpcSchema, bundle.npcs[0]).ok).toBe(true);
    expect(validate(mapNpcSchema, { ...bundle.npcs[0], localIndex: -1 }).ok).toBe(false);
  });
});

describe("cells", () => {
  it("blocks any non-zero collision and every missing cell", () => {
    expect([0, 1, 2, 3, 4, 5].map((i) => mapCellAt(bundle, i % 3, Math.floor(i / 3))?.blocked)).toEqual([
      false, true, true, false, true, true,
    ]);
  });

  it("reads missing cells as metatile 0, layer 0 and normal", () => {
    expect(mapCellAt(bundle, 2, 1)).toEqual({ metatileId: 0, layerType: 0, tileKind: "normal", collision: 1, blocked: true });
    expect(mapCellAt(bundle, 1, 0)).toMatchObject({ metatileId: 2, layerType: 1, tileKind: "tall_grass" });
  });

  // (3, 0) and (-1, 1) index cells of a neighbouring row, (3, 0) a passable one.
  it.each([
    [-1, 0],
    [3, 0],
    [3, 1],
    [-1, 1],
    [0, -1],
    [0, 2],
    [0.5, 0],
  ])("has no cell at (%s, %s) outside the map", (x, y) => {
    expect(mapCellAt(bundle, x, y)).toBeUndefined();
  });

  it.each([
    [0, 0, 10],
    [1, 0, 11],
    [-1, 0, 11],
    [-1, -9, 13],
    [4, 3, 12],
  ])("border cell at (%s, %s) is metatile %s", (x, y, metatileId) => {
    expect(borderCellAt(bundle, x, y).metatileId).toBe(metatileId);
  });
});

describe("border block sides of 0", () => {
  it("count as 1", () => {
    const flat = { ...bundle, borderWidth: 0, borderHeight: 0, borderMetatileIds: [7], borderLayerTypes: [1] } as MapBundle;
    expect([borderCellAt(flat, -3, 5), borderCellAt(flat, 40, -9)]).toEqual([
      { metatileId: 7, layerType: 1 },
      { metatileId: 7, layerType: 1 },
    ]);
  });
});
