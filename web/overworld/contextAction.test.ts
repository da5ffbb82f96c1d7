import { describe, expect, it } from "vitest";
import type { MapBundle, MapNpc } from "../protocol/map";
import { contextTarget, starterLabMapId, type ContextTarget } from "./contextAction";
import { groundBundle } from "../../tests/web/support/overworldFixtures";

type MapId = MapBundle["mapId"];
const centre: MapId = "MAP_FERROW_CITY_VARNOK_CENTER_1F";
const town: MapId = "MAP_CORVIN_TOWN";

const npc = (localIndex: number, x: number, y: number): MapNpc => ({
  localIndex,
  graphicsSlug: "villager_01",
  x,
  y,
  facing: "down",
  isInteractableStarterHollin: false,
  roleKind: "villager",
});

/** An 8 by 8 room of plain floor with NPCs and a PC tile at the given places; the player stands at (0, 0). */
function room(mapId: MapId, npcs: MapNpc[], pc?: [number, number]): MapBundle {
  return groundBundle(8, 8, { kinds: pc ? [[...pc, "pc"]] : [] }, { mapId, warps: [], npcs });
}

describe("contextTarget", () => {
  it.each<[string, MapBundle, ContextTarget | undefined]>([
    ["the starter lab opens the picker even beside an NPC", room(starterLabMapId, [npc(0, 1, 0)]), { kind: "starter" }],
    ["the nearer of two NPCs at 1 and 2", room(town, [npc(0, 2, 0), npc(1, 0, 1)]), { kind: "npc", npcLocalIndex: 1 }],
    ["the earlier of two NPCs at 2", room(town, [npc(5, 1, 1), npc(3, 0, 2)]), { kind: "npc", npcLocalIndex: 5 }],
    ["no NPC beyond 2", room(town, [npc(0, 2, 1)]), undefined],
    ["an NPC before the PC in a centre", room(centre, [npc(2, 0, 2)], [1, 0]), { kind: "npc", npcLocalIndex: 2 }],
    ["the PC of a centre at 3", room(centre, [npc(0, 5, 5)], [2, 1]), { kind: "pc" }],
    ["no PC at 4", room(centre, [], [2, 2]), undefined],
    ["a PC tile outside a centre is no PC", room(town, [], [1, 0]), undefined],
  ])("%s", (_, bundle, expected) => {
    expect(contextTarget(bundle.mapId, bundle, 0, 0)).toEqual(expected);
  });
});
