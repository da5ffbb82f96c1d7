/** Game data tables stored as rows in columns (see packTable in vite.shared.mjs), read back into rows keyed by id. */

interface PackedTable {
  columns: string[];
  /** the keys of each localized text, in order */
  locales: string[];
  /** the columns holding localized texts, each spread over one value per locale */
  localized: string[];
  rows: unknown[][];
}

function rowOf(cells: readonly unknown[], table: PackedTable): Record<string, unknown> {
  let at = 0;
  const take = () => cells[at++];
  return Object.fromEntries(
    table.columns.map((column) => [
      column,
      table.localized.includes(column) ? Object.fromEntries(table.locales.map((locale) => [locale, take()])) : take(),
    ]),
  );
}

/** The table's rows keyed by their id in decimal, in stored order. */
export function unpackTable(text: string): Record<string, Record<string, unknown>> {
  const table = JSON.parse(text) as PackedTable;
  return Object.fromEntries(
    table.rows.map((cells) => {
      const row = rowOf(cells, table);
      return [String(row.id), row];
    }),
  );
}

/** Reads each table of a packed file the first time it is asked for, and once only. */
export function lazyTables<Name extends string>(texts: Readonly<Record<Name, string>>) {
  const read = new Map<Name, Record<string, Record<string, unknown>>>();
  return (name: Name) => {
    let table = read.get(name);
    if (table === undefined) {
      table = unpackTable(texts[name]);
      read.set(name, table);
    }
    return table;
  };
}
