/** Display names of data rows, system messages and maps, with the user's string pack on top. */
import type { LocalizedText } from "../protocol/map";
import { goldenMapDescriptors, type GoldenMapDescriptor } from "./goldenMapDescriptors";
import type { OfflineGameDatabase, RowsById } from "./offlineGameDatabase";
import type { StringPack, StringPackLocale } from "./stringPack";

export type DisplayNameTable = "species" | "moves" | "abilities" | "items" | "systemMessages";

/** The record's own entry for a key: ids come from the server or a file, and "constructor" is no row. */
function ownEntry<T>(entries: Readonly<Record<string, T>> | undefined, key: string): T | undefined {
  return entries !== undefined && Object.hasOwn(entries, key) ? entries[key] : undefined;
}

/** The embedded text of a row's name or of a system message. */
function embeddedText(database: OfflineGameDatabase, table: DisplayNameTable, key: string): LocalizedText | undefined {
  if (table === "systemMessages") return ownEntry(database.systemMessages, key);
  const rows: RowsById<{ names: LocalizedText }> = database[table];
  return ownEntry(rows, key)?.names;
}

/** The name of a row (or a system message) in the locale; the id text itself when there is none. */
export function lookupDisplayName(
  database: OfflineGameDatabase,
  table: DisplayNameTable,
  id: number | string,
  locale: StringPackLocale = "zh-Hans",
  pack?: StringPack,
): string {
  const key = String(id);
  if (pack !== undefined && pack.locale === locale) {
    const override = ownEntry(pack.overrides[table], key);
    if (override) return override;
  }
  return ownEntry(embeddedText(database, table, key), locale) ?? key;
}

const descriptorsByMapId: ReadonlyMap<string, GoldenMapDescriptor> = new Map(
  goldenMapDescriptors.map((descriptor) => [descriptor.mapId, descriptor]),
);

/** The embedded descriptor of a map id from the server, if there is one. */
export const mapDescriptorOf = (mapId: string): GoldenMapDescriptor | undefined => descriptorsByMapId.get(mapId);

/** Where a player without a map is: not in the world. */
const notInWorldText = "离线";

/** The map's Chinese name, the id itself for a map without a descriptor, "离线" without a map. */
export function mapDisplayName(mapId: string | null | undefined): string {
  if (mapId === null || mapId === undefined) return notInWorldText;
  return mapDescriptorOf(mapId)?.name["zh-Hans"] ?? mapId;
}
