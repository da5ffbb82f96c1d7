/** The embedded species, moves, abilities, items and system messages (rows from tools/gen-game-data.mjs). */
import type { LocalizedText } from "../protocol/map";
import generated from "./generated/offlineGameDatabase.json?tables";
import { lazyTables } from "./packedTables";
import { systemMessages } from "./systemMessages";

export interface SpeciesRecord {
  id: number;
  identifier: string;
  /** 1 to 5 */
  generation: number;
  /** 3 to 255 */
  captureRate: number;
  /** -1 genderless, else 0 to 8 eighths female */
  genderRate: number;
  isLegendary: boolean;
  isMythical: boolean;
  /** true exactly for ids 1 to 493 */
  hasMrtlFollowerSprite: boolean;
  names: LocalizedText;
  genus: LocalizedText;
}

export type DamageClass = "physical" | "special" | "status";

export interface MoveRecord {
  id: number;
  identifier: string;
  generation: number;
  /** 1 to 18 in type-chart order; 18 is outside the 17-type chart */
  typeId: number;
  /** 10 to 250, null for moves without power */
  power: number | null;
  pp: number;
  /** 30 to 100, null for moves that never miss */
  accuracy: number | null;
  priority: number;
  damageClass: DamageClass;
  names: LocalizedText;
}

export interface AbilityRecord {
  id: number;
  identifier: string;
  generation: number;
  names: LocalizedText;
}

export interface ItemRecord {
  id: number;
  identifier: string;
  categoryId: number;
  cost: number;
  names: LocalizedText;
}

/** Rows keyed by their id written in decimal. */
export type RowsById<Row> = Readonly<Record<string, Row>>;

export interface OfflineGameDatabase {
  schemaVersion: 1;
  sourceMode: "external_offline_sources";
  maxSpeciesId: 649;
  species: RowsById<SpeciesRecord>;
  moves: RowsById<MoveRecord>;
  abilities: RowsById<AbilityRecord>;
  items: RowsById<ItemRecord>;
  systemMessages: Readonly<Record<string, LocalizedText>>;
}

type GeneratedRows = Pick<OfflineGameDatabase, "species" | "moves" | "abilities" | "items">;
/** Each table is read when first asked for: the first screens need few of them. */
const table = lazyTables(generated as Readonly<Record<keyof GeneratedRows, string>>) as <Name extends keyof GeneratedRows>(
  name: Name,
) => GeneratedRows[Name];

export const offlineGameDatabase: OfflineGameDatabase = {
  schemaVersion: 1,
  sourceMode: "external_offline_sources",
  maxSpeciesId: 649,
  get species() {
    return table("species");
  },
  get moves() {
    return table("moves");
  },
  get abilities() {
    return table("abilities");
  },
  get items() {
    return table("items");
  },
  systemMessages,
};
