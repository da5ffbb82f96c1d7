/** Map records: the server's full description of one map and its parts. */
import { z } from "zod";
import { Direction, GoldenRegion, LayerType, MapId, NpcRoleKind, TileKind } from "./enums";
import { int, oneOf, onFirstUse, record, text, type RecordOf } from "./receipt";

/** A display text, Chinese first. */
export const localizedTextSchema = onFirstUse(() => record({ "zh-Hans": text(), en: text() }));
export type LocalizedText = RecordOf<typeof localizedTextSchema>;

export const mapNpcSchema = onFirstUse(() => record({
  localIndex: int({ min: 0 }),
  graphicsSlug: text({ min: 1 }),
  x: int(),
  y: int(),
  facing: Direction.schema,
  isInteractableStarterHollin: z.boolean(),
  roleKind: NpcRoleKind.schema,
}));
export type MapNpc = RecordOf<typeof mapNpcSchema>;

export const warpLockedMessageKey = "MAP_WARP_LOCKED_PHASE1";
export const boundaryClosedMessageKey = "MAP_BOUNDARY_CLOSED_PHASE1";

const warpPlace = { warpIndex: int({ min: 0 }), x: int({ min: 0 }), y: int({ min: 0 }) };

export const mapWarpSchema = onFirstUse(() => oneOf("status", [
  record({ status: z.literal("open"), ...warpPlace, destMapId: MapId.schema }),
  record({ status: z.literal("locked"), ...warpPlace, messageKey: z.literal(warpLockedMessageKey) }),
]));
export type MapWarp = RecordOf<typeof mapWarpSchema>;

const connectionEdge = { direction: Direction.schema, offset: int() };

export const mapConnectionSchema = onFirstUse(() => oneOf("status", [
  record({ status: z.literal("open"), ...connectionEdge, targetMapId: MapId.schema }),
  record({
    status: z.literal("closed_boundary"),
    ...connectionEdge,
    messageKey: z.literal(boundaryClosedMessageKey),
  }),
]));
export type MapConnection = RecordOf<typeof mapConnectionSchema>;

const metatileIds = z.array(int({ min: 0 }));
const layerTypes = z.array(LayerType.schema);

export const mapBundleSchema = onFirstUse(() => record({
  mapId: MapId.schema,
  contentHash: text({ min: 8 }),
  goldenRegion: GoldenRegion.schema,
  name: localizedTextSchema,
  width: int({ min: 1 }),
  height: int({ min: 1 }),
  allowRunning: z.boolean(),
  allowCycling: z.boolean(),
  tilesetPairSlug: text({ min: 1 }),
  borderWidth: int({ min: 1 }),
  borderHeight: int({ min: 1 }),
  borderMetatileIds: metatileIds,
  borderLayerTypes: layerTypes,
  metatileIdGrid: metatileIds,
  layerTypeGrid: layerTypes,
  collisionGrid: z.array(int({ min: 0 })),
  tileKindGrid: z.array(TileKind.schema),
  warps: z.array(mapWarpSchema),
  connections: z.array(mapConnectionSchema),
  npcs: z.array(mapNpcSchema),
  adjacentOpenMapIds: z.array(MapId.schema),
}));
export type MapBundle = RecordOf<typeof mapBundleSchema>;

/** One cell of the map as readers see it. */
export interface MapCell {
  readonly metatileId: number;
  readonly layerType: LayerType;
  readonly tileKind: TileKind;
  readonly collision: number;
  readonly blocked: boolean;
}

function isInsideMap(bundle: MapBundle, x: number, y: number): boolean {
  return Number.isInteger(x) && Number.isInteger(y) && x >= 0 && x < bundle.width && y >= 0 && y < bundle.height;
}

/**
 * The cell at (x, y), or none outside the map (an x past the edge would index the next row); a missing
 * grid entry reads as metatile 0, layer 0, "normal", collision 1.
 */
export function mapCellAt(bundle: MapBundle, x: number, y: number): MapCell | undefined {
  if (!isInsideMap(bundle, x, y)) return undefined;
  const index = y * bundle.width + x;
  const collision = bundle.collisionGrid[index] ?? 1;
  return {
    metatileId: bundle.metatileIdGrid[index] ?? 0,
    layerType: bundle.layerTypeGrid[index] ?? 0,
    tileKind: bundle.tileKindGrid[index] ?? "normal",
    collision,
    blocked: collision !== 0,
  };
}

const positiveModulo = (value: number, size: number): number => ((value % size) + size) % size;

/**
 * The border-block cell drawn at (x, y) outside the map: the block repeats in both directions.
 * A block side of 0 counts as 1.
 */
export function borderCellAt(bundle: MapBundle, x: number, y: number): { metatileId: number; layerType: LayerType } {
  const width = Math.max(1, bundle.borderWidth);
  const index = positiveModulo(y, Math.max(1, bundle.borderHeight)) * width + positiveModulo(x, width);
  return {
    metatileId: bundle.borderMetatileIds[index] ?? 0,
    layerType: bundle.borderLayerTypes[index] ?? 0,
  };
}
