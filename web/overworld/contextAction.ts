/** What the A key reaches from where the local player stands: the starter lab, a nearby NPC or a centre's PC. */
import type { MapBundle } from "../protocol/map";

export type ContextTarget =
  | { readonly kind: "starter" }
  | { readonly kind: "npc"; readonly npcLocalIndex: number }
  | { readonly kind: "pc" };

export const starterLabMapId = "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB";
const centreMapSuffix = "_VARNOK_CENTER_1F";
const npcReach = 2;
const pcReach = 3;

const manhattan = (ax: number, ay: number, bx: number, by: number) => Math.abs(ax - bx) + Math.abs(ay - by);

/** The nearest NPC within reach; on a tie the earlier in the bundle's list. */
function nearestNpc(bundle: MapBundle, x: number, y: number): number | undefined {
  let best: { index: number; distance: number } | undefined;
  for (const npc of bundle.npcs) {
    const distance = manhattan(npc.x, npc.y, x, y);
    if (distance <= npcReach && (!best || distance < best.distance)) best = { index: npc.localIndex, distance };
  }
  return best?.index;
}

function pcInReach(bundle: MapBundle, x: number, y: number): boolean {
  return bundle.tileKindGrid.some(
    (kind, index) => kind === "pc" && manhattan(index % bundle.width, Math.floor(index / bundle.width), x, y) <= pcReach,
  );
}

export function contextTarget(mapId: string, bundle: MapBundle, x: number, y: number): ContextTarget | undefined {
  if (mapId === starterLabMapId) return { kind: "starter" };
  const npcLocalIndex = nearestNpc(bundle, x, y);
  if (npcLocalIndex !== undefined) return { kind: "npc", npcLocalIndex };
  if (mapId.endsWith(centreMapSuffix) && pcInReach(bundle, x, y)) return { kind: "pc" };
  return undefined;
}
