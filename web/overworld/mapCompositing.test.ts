import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MapBundle } from "../protocol/map";

const atlases = new Map<string, object>();
vi.mock("./cachedImages", () => ({
  loadCachedImage: async (path: string) => atlases.get(path),
}));

const {
  bottomAtlasPath,
  composeMapLayers,
  drawPlaceholderTile,
  mapCellSource,
  maxDrawnMapSideTiles,
  tileCenterX,
  tileFootY,
  topAtlasPath,
  undrawableMapText,
} = await import("./mapCompositing");

/** A 2D context that records what is drawn, for canvases made by the code under test. */
class RecordingContext {
  imageSmoothingEnabled = true;
  fillStyle = "";
  strokeStyle = "";
  lineWidth = 0;
  readonly draws: { image: object; sx: number; sy: number; dx: number; dy: number }[] = [];
  readonly fills: { style: string; x: number; y: number; w: number; h: number }[] = [];
  readonly strokes: { style: string; x: number; y: number; w: number; h: number }[] = [];
  drawImage(image: object, sx: number, sy: number, _sw: number, _sh: number, dx: number, dy: number) {
    this.draws.push({ image, sx, sy, dx, dy });
  }
  fillRect(x: number, y: number, w: number, h: number) {
    this.fills.push({ style: this.fillStyle, x, y, w, h });
  }
  strokeRect(x: number, y: number, w: number, h: number) {
    this.strokes.push({ style: this.strokeStyle, x, y, w, h });
  }
}

interface FakeCanvas {
  width: number;
  height: number;
  context: RecordingContext;
}

function contextOf(canvas: HTMLCanvasElement): RecordingContext {
  return (canvas as unknown as FakeCanvas).context;
}

beforeEach(() => {
  vi.stubGlobal("document", {
    createElement: () => {
      const context = new RecordingContext();
      return { width: 0, height: 0, context, getContext: () => context };
    },
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  atlases.clear();
});

const bottomAtlas = { name: "bottom" };
const topAtlas = { name: "top" };

function bundle(overrides: Partial<MapBundle>): MapBundle {
  return {
    mapId: "MAP_ROUTE1",
    contentHash: "0123456789abcdef",
    goldenRegion: "route_1",
    name: { "zh-Hans": "一号道路", en: "Route 1" },
    width: 2,
    height: 1,
    allowRunning: true,
    allowCycling: false,
    tilesetPairSlug: "general__corvin_town",
    borderWidth: 1,
    borderHeight: 1,
    borderMetatileIds: [5],
    borderLayerTypes: [0],
    metatileIdGrid: [17, 0],
    layerTypeGrid: [1, 2],
    collisionGrid: [0, 0],
    tileKindGrid: ["normal", "normal"],
    warps: [],
    connections: [],
    npcs: [],
    adjacentOpenMapIds: [],
    ...overrides,
  };
}

function withAtlases(...which: ("bottom" | "top")[]) {
  if (which.includes("bottom")) atlases.set("maps/velmora/general__corvin_town_bottom.webp", bottomAtlas);
  if (which.includes("top")) atlases.set("maps/velmora/general__corvin_town_top.webp", topAtlas);
}

describe("tile geometry", () => {
  it.each([
    [0, 200, 160],
    [3, 248, 208],
    [-1, 184, 144],
  ])("tile %i has centre x %i and foot y %i", (n, centerX, footY) => {
    expect([tileCenterX(n), tileFootY(n)]).toEqual([centerX, footY]);
  });

  it.each([
    [0, 0, 0],
    [17, 16, 16],
    [15, 240, 0],
    [33, 16, 32],
  ])("metatile %i is read from the atlas cell at (%i, %i)", (id, sx, sy) => {
    expect(mapCellSource(id)).toEqual({ sx, sy });
  });
});

describe("composeMapLayers", () => {
  it("sizes a 20 × 15 map with its margin and puts tile (0, 0) at (192, 144)", async () => {
    withAtlases("bottom", "top");
    const grid = Array.from({ length: 300 }, (_, i) => (i === 0 ? 9 : 0));
    const layers = await composeMapLayers(bundle({ width: 20, height: 15, metatileIdGrid: grid, layerTypeGrid: [] }));
    expect([layers.totalCols, layers.totalRows, layers.groundCanvas.width, layers.groundCanvas.height]).toEqual([
      44, 33, 704, 528,
    ]);
    expect([layers.canopyCanvas.width, layers.canopyCanvas.height, layers.fromAtlas]).toEqual([704, 528, true]);
    const ground = contextOf(layers.groundCanvas);
    expect(ground.imageSmoothingEnabled).toBe(false);
    expect(ground.draws).toHaveLength(44 * 33);
    expect(ground.draws.filter((d) => d.sx === 144)).toEqual([{ image: bottomAtlas, sx: 144, sy: 0, dx: 192, dy: 144 }]);
  });

  it("repeats a 2 × 2 border block in both directions", async () => {
    withAtlases("bottom");
    const layers = await composeMapLayers(
      bundle({ borderWidth: 2, borderHeight: 2, borderMetatileIds: [1, 2, 3, 4], borderLayerTypes: [0, 0, 0, 0] }),
    );
    const ground = contextOf(layers.groundCanvas);
    const at = (c: number, r: number) => ground.draws.find((d) => d.dx === (c + 12) * 16 && d.dy === (r + 9) * 16);
    // column -1 is border column 1, row -9 is border row 1
    expect(mapCellSource(2)).toEqual({ sx: at(-1, 0)?.sx, sy: at(-1, 0)?.sy });
    expect(at(-12, -9)?.sx).toBe(mapCellSource(3).sx);
    expect(at(-1, -9)?.sx).toBe(mapCellSource(4).sx);
    expect(at(2, 2)?.sx).toBe(mapCellSource(1).sx);
  });

  it("draws the top cell of a COVERED tile on the ground and of NORMAL and SPLIT tiles on the canopy", async () => {
    withAtlases("bottom", "top");
    const layers = await composeMapLayers(bundle({}));
    const ground = contextOf(layers.groundCanvas).draws.filter((d) => d.image === topAtlas);
    const canopy = contextOf(layers.canopyCanvas).draws;
    expect(ground).toEqual([{ image: topAtlas, sx: 16, sy: 16, dx: 192, dy: 144 }]);
    expect(canopy.filter((d) => d.dy === 144 && d.dx >= 192 && d.dx < 224)).toEqual([
      { image: topAtlas, sx: 0, sy: 0, dx: 208, dy: 144 },
    ]);
    expect(canopy).toHaveLength(26 * 19 - 1);
  });

  it.each([[[] as ("bottom" | "top")[]], [["top"] as ("bottom" | "top")[]]])(
    "without the bottom atlas (present: %j) draws placeholder tiles only and leaves the canopy empty",
    async (present) => {
      withAtlases(...present);
      const layers = await composeMapLayers(bundle({ tileKindGrid: ["water", "normal"], collisionGrid: [0] }));
      const ground = contextOf(layers.groundCanvas);
      expect(layers.fromAtlas).toBe(false);
      expect(ground.draws).toEqual([]);
      expect(contextOf(layers.canopyCanvas).draws).toEqual([]);
      const tileFills = ground.fills.filter((f) => f.y === 144 && f.w === 16);
      expect(tileFills.map((f) => [f.x, f.style])).toEqual(
        Array.from({ length: 26 }, (_, i) => [i * 16, i === 12 ? "#1d4ed8" : i === 13 ? "#334155" : "#14331f"]),
      );
    },
  );
});

describe("drawPlaceholderTile", () => {
  const fake = () => new RecordingContext();
  const styles = (ctx: RecordingContext) => [...ctx.fills, ...ctx.strokes].map((f) => [f.style, f.x, f.y, f.w, f.h]);

  it.each([
    ["normal", 0, false, [["#65a34e", 32, 48, 16, 16]]],
    ["counter", 1, false, [["#334155", 32, 48, 16, 16]]],
    ["water", 1, false, [["#1d4ed8", 32, 48, 16, 16]]],
    ["normal", 0, true, [["#14331f", 32, 48, 16, 16], ["#1e4d2e", 34, 50, 12, 12]]],
    [
      "tall_grass",
      0,
      false,
      [["#228b3b", 32, 48, 16, 16], ["#15803d", 35, 52, 2, 8], ["#15803d", 40, 51, 2, 9], ["#15803d", 44, 53, 2, 7]],
    ],
    ["jump_south", 1, false, [["#a16207", 32, 48, 16, 16], ["#fde047", 33, 60, 14, 3]]],
    ["warp", 1, false, [["#7c2d12", 32, 48, 16, 16], ["#fed7aa", 34.5, 50.5, 11, 11]]],
  ] as const)("a %s tile (collision %i, outside %s) is painted as expected", (kind, collision, outside, expected) => {
    const ctx = fake();
    drawPlaceholderTile(ctx as unknown as CanvasRenderingContext2D, 32, 48, kind, collision, outside);
    expect(styles(ctx)).toEqual(expected);
  });
});

describe("undrawableMapText", () => {
  it.each([
    [34, 44, undefined],
    [maxDrawnMapSideTiles, maxDrawnMapSideTiles, undefined],
    [maxDrawnMapSideTiles + 1, 10, "地图数据无效：MAP_ROUTE1 的尺寸 129 × 10 超出上限 128 × 128，无法绘制。"],
    [10, 100_000, "地图数据无效：MAP_ROUTE1 的尺寸 10 × 100000 超出上限 128 × 128，无法绘制。"],
  ])("a map of %i × %i: %s", (width, height, text) => {
    expect(undrawableMapText({ mapId: "MAP_ROUTE1", width, height })).toBe(text);
  });
});

describe("atlas paths", () => {
  it.each([
    ["general__corvin_town", "maps/velmora/general__corvin_town_bottom.webp", "maps/velmora/general__corvin_town_top.webp"],
    ["../../secret?x#y", "maps/velmora/..%2F..%2Fsecret%3Fx%23y_bottom.webp", "maps/velmora/..%2F..%2Fsecret%3Fx%23y_top.webp"],
  ])("keep the slug %s inside one file name", (slug, bottom, top) => {
    expect([bottomAtlasPath(slug), topAtlasPath(slug)]).toEqual([bottom, top]);
  });
});
