/** Turns a map bundle into a ground and a canopy image from the baked tileset atlases. */
import { layerTypeNames, type TileKind } from "../protocol/enums";
import { borderCellAt, mapCellAt, type MapBundle } from "../protocol/map";
import { loadCachedImage } from "./cachedImages";

export const tileSize = 16;
export const marginCols = 12;
export const marginRows = 9;
/** Metatiles per atlas row. */
const atlasCols = 16;

/** Pixel x of the centre of map column x. */
export function tileCenterX(x: number): number {
  return (x + marginCols) * tileSize + tileSize / 2;
}

/** Pixel y of the bottom edge of map row y, where characters stand. */
export function tileFootY(y: number): number {
  return (y + marginRows) * tileSize + tileSize;
}

/** Top-left pixel of a metatile's cell in a tileset atlas. */
export function mapCellSource(metatileId: number): { sx: number; sy: number } {
  return { sx: (metatileId % atlasCols) * tileSize, sy: Math.floor(metatileId / atlasCols) * tileSize };
}

/**
 * The largest map side drawn, in tiles. The embedded maps measure at most 34 × 44; a bundle past
 * this would pin the renderer or run it out of memory, so it is refused instead of drawn.
 */
export const maxDrawnMapSideTiles = 128;

/** Why a bundle cannot be drawn, as the text shown in its place, or undefined when it can. */
export function undrawableMapText(bundle: Pick<MapBundle, "mapId" | "width" | "height">): string | undefined {
  if (bundle.width <= maxDrawnMapSideTiles && bundle.height <= maxDrawnMapSideTiles) return undefined;
  return `地图数据无效：${bundle.mapId} 的尺寸 ${bundle.width} × ${bundle.height} 超出上限 ${maxDrawnMapSideTiles} × ${maxDrawnMapSideTiles}，无法绘制。`;
}

// The slug is the server's free text: encoded, "#", "?" or "../" stay inside the one file name.
export const bottomAtlasPath = (tilesetPairSlug: string) => `maps/velmora/${encodeURIComponent(tilesetPairSlug)}_bottom.webp`;
export const topAtlasPath = (tilesetPairSlug: string) => `maps/velmora/${encodeURIComponent(tilesetPairSlug)}_top.webp`;

export interface ComposedMapLayers {
  groundCanvas: HTMLCanvasElement;
  canopyCanvas: HTMLCanvasElement;
  totalCols: number;
  totalRows: number;
  /** false when the bottom atlas was missing and the ground shows placeholder tiles */
  fromAtlas: boolean;
}

function placeholderFill(tileKind: TileKind, collision: number): string {
  if (tileKind === "water") return "#1d4ed8";
  if (tileKind === "tall_grass") return "#228b3b";
  if (tileKind.startsWith("jump_")) return "#a16207";
  if (tileKind === "warp") return "#7c2d12";
  return collision === 0 ? "#65a34e" : "#334155";
}

/** A stand-in for a tile when the atlas is missing: its colour says what kind of ground it is. */
export function drawPlaceholderTile(
  ctx: CanvasRenderingContext2D,
  px: number,
  py: number,
  tileKind: TileKind,
  collision: number,
  outside: boolean,
): void {
  if (outside) {
    ctx.fillStyle = "#14331f";
    ctx.fillRect(px, py, tileSize, tileSize);
    ctx.fillStyle = "#1e4d2e";
    ctx.fillRect(px + 2, py + 2, 12, 12);
    return;
  }
  ctx.fillStyle = placeholderFill(tileKind, collision);
  ctx.fillRect(px, py, tileSize, tileSize);
  if (tileKind === "tall_grass") {
    ctx.fillStyle = "#15803d";
    ctx.fillRect(px + 3, py + 4, 2, 8);
    ctx.fillRect(px + 8, py + 3, 2, 9);
    ctx.fillRect(px + 12, py + 5, 2, 7);
  } else if (tileKind.startsWith("jump_")) {
    ctx.fillStyle = "#fde047";
    ctx.fillRect(px + 1, py + 12, 14, 3);
  } else if (tileKind === "warp") {
    ctx.strokeStyle = "#fed7aa";
    ctx.lineWidth = 1;
    ctx.strokeRect(px + 2.5, py + 2.5, 11, 11);
  }
}

function offscreenCanvas(width: number, height: number): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

interface Atlases {
  bottom: HTMLImageElement | undefined;
  top: HTMLImageElement | undefined;
}

function drawCell(
  bundle: MapBundle,
  atlases: Atlases,
  ground: CanvasRenderingContext2D,
  canopy: CanvasRenderingContext2D,
  c: number,
  r: number,
): void {
  const px = (c + marginCols) * tileSize;
  const py = (r + marginRows) * tileSize;
  const outside = c < 0 || r < 0 || c >= bundle.width || r >= bundle.height;
  const inside = outside ? undefined : mapCellAt(bundle, c, r);
  const cell = inside ?? borderCellAt(bundle, c, r);
  if (!atlases.bottom) {
    drawPlaceholderTile(ground, px, py, inside?.tileKind ?? "normal", inside?.collision ?? 1, outside);
    return;
  }
  const { sx, sy } = mapCellSource(cell.metatileId);
  ground.drawImage(atlases.bottom, sx, sy, tileSize, tileSize, px, py, tileSize, tileSize);
  if (!atlases.top) return;
  const target = cell.layerType === layerTypeNames.COVERED ? ground : canopy;
  target.drawImage(atlases.top, sx, sy, tileSize, tileSize, px, py, tileSize, tileSize);
}

/** Both layers of a map with its border margin; missing atlases give placeholder tiles. */
export async function composeMapLayers(bundle: MapBundle): Promise<ComposedMapLayers> {
  const [bottom, top] = await Promise.all([
    loadCachedImage(bottomAtlasPath(bundle.tilesetPairSlug)),
    loadCachedImage(topAtlasPath(bundle.tilesetPairSlug)),
  ]);
  const totalCols = bundle.width + marginCols * 2;
  const totalRows = bundle.height + marginRows * 2;
  const groundCanvas = offscreenCanvas(totalCols * tileSize, totalRows * tileSize);
  const canopyCanvas = offscreenCanvas(totalCols * tileSize, totalRows * tileSize);
  const layers = { groundCanvas, canopyCanvas, totalCols, totalRows, fromAtlas: bottom !== undefined };
  const ground = groundCanvas.getContext("2d");
  const canopy = canopyCanvas.getContext("2d");
  if (!ground || !canopy) return layers;
  ground.imageSmoothingEnabled = false;
  canopy.imageSmoothingEnabled = false;
  for (let r = -marginRows; r < bundle.height + marginRows; r += 1) {
    for (let c = -marginCols; c < bundle.width + marginCols; c += 1) {
      drawCell(bundle, { bottom, top }, ground, canopy, c, r);
    }
  }
  return layers;
}
