// What every build of the front end shares: the page (vite.config.ts), the unit tests
// (vitest.config.ts) and the overworld test page (tests/e2e/overworld/support.mjs).
//  - The 2D framework built from its sources (web/overworld/phaser.cjs): its build switches, and
//    its source folder, which the package itself does not export.
//  - Game data tables imported as "<file>.json?tables": each table of the file becomes a text of
//    rows in columns, read back by web/data/packedTables.ts on first use. Written out in full, the
//    key names of every row were most of the main script's data.
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { createRequire } from "node:module";

const phaserSources = join(dirname(createRequire(import.meta.url).resolve("phaser/package.json")), "src");

/** The keys of a localized text, in their order; a column whose every value has exactly these is stored flat. */
function localeKeys(value) {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return undefined;
  const keys = Object.keys(value);
  return keys.length > 0 && keys.every((key) => typeof value[key] === "string") ? keys : undefined;
}

const sameKeys = (a, b) => a !== undefined && b !== undefined && a.length === b.length && a.every((k, i) => k === b[i]);

/**
 * One table (rows keyed by their id in decimal, all with the same fields in the same order) as
 * { columns, locales, localized, rows }: each row a list of its values, a localized text spread
 * over one value per locale. Anything else is refused, so that reading it back gives the table.
 */
export function packTable(name, table) {
  const rows = Object.entries(table);
  if (rows.length === 0) throw new Error(`table ${name} is empty`);
  const columns = Object.keys(rows[0][1]);
  const first = rows[0][1];
  const locales = columns.map((column) => localeKeys(first[column])).find((keys) => keys !== undefined) ?? [];
  const localized = columns.filter((column) => sameKeys(localeKeys(first[column]), locales));
  const packed = rows.map(([key, row]) => {
    if (key !== String(row.id)) throw new Error(`table ${name}: row ${key} has id ${row.id}`);
    if (!sameKeys(Object.keys(row), columns)) throw new Error(`table ${name}: row ${key} has other fields`);
    return columns.flatMap((column) => {
      if (!localized.includes(column)) return [row[column]];
      if (!sameKeys(localeKeys(row[column]), locales)) throw new Error(`table ${name}: row ${key}'s ${column} has other locales`);
      return locales.map((locale) => row[column][locale]);
    });
  });
  return { columns, locales, localized, rows: packed };
}

function gameDataTables() {
  const suffix = "?tables";
  const prefix = "\0varnok-tables:";
  return {
    name: "varnok-game-data-tables",
    enforce: "pre",
    // A virtual id without the ".json" ending, so that the JSON plugin leaves the file to this one.
    resolveId(source, importer) {
      if (!source.endsWith(`.json${suffix}`) || importer === undefined) return null;
      return prefix + resolve(dirname(importer.split("?")[0]), source.slice(0, -`.json${suffix}`.length));
    },
    load(id) {
      if (!id.startsWith(prefix)) return null;
      const file = `${id.slice(prefix.length)}.json`;
      this.addWatchFile(file);
      const tables = JSON.parse(readFileSync(file, "utf8"));
      const texts = Object.fromEntries(
        Object.entries(tables).map(([name, table]) => [name, JSON.stringify(packTable(name, table))]),
      );
      return `export default ${JSON.stringify(texts)};`;
    },
  };
}

export const sharedBuild = {
  plugins: [gameDataTables()],
  define: {
    "typeof CANVAS_RENDERER": "true",
    "typeof WEBGL_RENDERER": "true",
    "typeof WEBGL_DEBUG": "false",
    "typeof FEATURE_SOUND": "false",
    "typeof PLUGIN_CAMERA3D": "false",
    "typeof PLUGIN_FBINSTANT": "false",
  },
  resolve: { alias: [{ find: /^phaser\/src\//, replacement: `${phaserSources}/` }] },
};
