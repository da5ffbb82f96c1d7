/** Display names of data rows and system messages, with the user's string pack on top. */
import type { OfflineGameDatabase } from "./offlineGameDatabase";
import type { StringPack, StringPackLocale } from "./stringPack";

export type DisplayNameTable = "species" | "moves" | "abilities" | "items" | "systemMessages";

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
    const override = pack.overrides[table]?.[key];
    if (override) return override;
  }
  if (table === "systemMessages") return database.systemMessages[key]?.[locale] ?? key;
  return database[table][key]?.names[locale] ?? key;
}
