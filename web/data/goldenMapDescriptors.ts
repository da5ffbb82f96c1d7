/** One descriptor per map of the starting route, with its wild encounters (from tools/gen-game-data.mjs). */
import type { GoldenRegion, MapId } from "../protocol/enums";
import type { LocalizedText } from "../protocol/map";
import generated from "./generated/goldenMapDescriptors.json";

export type RodGroup = "old_rod" | "good_rod" | "super_rod";

export interface EncounterSlot {
  slotIndex: number;
  /** 1 to 649 */
  speciesId: number;
  speciesIdentifier: string;
  /** "SPECIES_" followed by the upper-case identifier */
  dorvSpeciesSymbol: string;
  minLevel: number;
  maxLevel: number;
  /** share of the slot within its pool, or within its rod group */
  weightPercent: number;
  /** fishing pools only */
  rodGroup?: RodGroup;
}

export interface EncounterTable {
  encounterRate: number;
  slots: readonly EncounterSlot[];
}

export interface GoldenMapDescriptor {
  mapId: MapId;
  /** the map's directory name in the source map data; "//tp" takes it */
  directoryName: string;
  goldenRegion: GoldenRegion;
  name: LocalizedText;
  width: number;
  height: number;
  mapType: "MAP_TYPE_TOWN" | "MAP_TYPE_ROUTE" | "MAP_TYPE_INDOOR";
  weather: "WEATHER_SUNNY" | "WEATHER_NONE" | "WEATHER_SHADE";
  allowRunning: boolean;
  allowCycling: boolean;
  primaryTileset: string;
  secondaryTileset: string;
  openWarpCount: number;
  lockedWarpCount: number;
  openConnectionCount: number;
  closedBoundaryCount: number;
  encounters: { land?: EncounterTable; water?: EncounterTable; fishing?: EncounterTable };
}

/** The sixteen descriptors in map order. */
export const goldenMapDescriptors = generated as unknown as readonly GoldenMapDescriptor[];
