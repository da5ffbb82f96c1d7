/** Map bundles for the overworld's tests: plain passable ground with a few marked tiles. */
import type { TileKind } from "../../../web/protocol/enums";
import { mapBundleSchema, type MapBundle } from "../../../web/protocol/map";
import { receiveStrict } from "../../../web/protocol/receipt";
import { mapBundleFixture } from "../../server/fixtures";

export interface GroundMarks {
  /** tiles with collision 1, as (x, y) */
  readonly blocked?: readonly (readonly [number, number])[];
  /** tiles of another kind than "normal", as (x, y, kind) */
  readonly kinds?: readonly (readonly [number, number, TileKind])[];
}

/** A width × height bundle of "normal" ground with collision 0 except where marked; the rest from the stand-in's fixture. */
export function groundBundle(width: number, height: number, marks: GroundMarks, change: Partial<MapBundle> = {}): MapBundle {
  const kinds: TileKind[] = Array(width * height).fill("normal");
  const collision: number[] = Array(width * height).fill(0);
  for (const [x, y] of marks.blocked ?? []) collision[y * width + x] = 1;
  for (const [x, y, kind] of marks.kinds ?? []) kinds[y * width + x] = kind;
  return receiveStrict(mapBundleSchema, {
    ...mapBundleFixture(),
    width,
    height,
    metatileIdGrid: Array(width * height).fill(1),
    layerTypeGrid: Array(width * height).fill(0),
    collisionGrid: collision,
    tileKindGrid: kinds,
    ...change,
  });
}
