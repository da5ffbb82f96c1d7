/** Figures the root component reads once at start-up. */
import { lookupDisplayName } from "../../data/displayName";
import { goldenMapDescriptors } from "../../data/goldenMapDescriptors";
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import { romSlotTable } from "../../data/romSlots";
import type { StringPackLocale } from "../../data/stringPack";

export interface AppConstants {
  /** the front end's own cache protocol number, shown in the header */
  cacheProtocolVersion: number;
  romSlotCount: number;
  goldenMapCount: number;
  speciesCount: number;
  starterPreviewNames: readonly string[];
}

const starterSpeciesIds = [1, 4, 7] as const;

export function getAppConstants(locale: StringPackLocale = "zh-Hans"): AppConstants {
  return {
    cacheProtocolVersion: 1,
    romSlotCount: romSlotTable.length,
    goldenMapCount: goldenMapDescriptors.length,
    speciesCount: Object.keys(offlineGameDatabase.species).length,
    starterPreviewNames: starterSpeciesIds.map((id) => lookupDisplayName(offlineGameDatabase, "species", id, locale)),
  };
}
