// What every build of the front end shares: the page (vite.config.ts), the unit tests
// (vitest.config.ts) and the overworld test page (tests/e2e/overworld/support.mjs).
//  - The 2D framework built from its sources (web/overworld/phaser.cjs): its build switches, and
//    its source folder, which the package itself does not export.
//  - Zod without its JSON Schema output, and the framework's shaders without their indentation.
//  - Game data tables imported as "<file>.json?tables": each table of the file becomes a text of
//    rows in columns, read back by web/data/packedTables.ts on first use. Written out in full, the
//    key names of every row were most of the main script's data.
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { createRequire } from "node:module";

const packageFolder = (name) => dirname(createRequire(import.meta.url).resolve(`${name}/package.json`));
const phaserSources = join(packageFolder("phaser"), "src");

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

/**
 * The framework's shader texts without the indentation of their lines, which the GPU's compiler
 * skips anyway; indented, they were some 7 KB of the main script.
 */
function unindentedShaders() {
  const shaders = join(phaserSources, "renderer/webgl/shaders");
  return {
    name: "varnok-unindented-shaders",
    transform(code, id) {
      if (!id.startsWith(`${shaders}/`)) return null;
      return { code: code.replace(/^(\s*)'\s+/gm, "$1'"), map: null };
    },
  };
}

/**
 * Zod's JSON Schema output, which the front end never asks for. Each export of these modules
 * becomes a factory of a function that refuses, so a schema still builds and validates as before.
 */
const zodJsonSchemaModules = ["v4/core/to-json-schema.js", "v4/core/json-schema-processors.js"].map((file) =>
  join(packageFolder("zod"), file),
);

function exportNames(source) {
  const declared = [...source.matchAll(/^export (?:const|function|class|let) (\w+)/gm)].map((m) => m[1]);
  const listed = [...source.matchAll(/^export \{([^}]*)\}/gm)].flatMap((m) =>
    m[1].split(",").map((entry) => entry.trim().split(/\s+as\s+/).pop()),
  );
  return [...declared, ...listed].filter(Boolean);
}

function withoutZodJsonSchema() {
  return {
    name: "varnok-without-zod-json-schema",
    load(id) {
      if (!zodJsonSchemaModules.includes(id)) return null;
      const names = exportNames(readFileSync(id, "utf8"));
      return [
        'const leftOut = () => () => { throw new Error("JSON Schema output is not part of this build"); };',
        ...names.map((name) => `export const ${name} = leftOut;`),
      ].join("\n");
    },
  };
}

export const sharedBuild = {
  plugins: [gameDataTables(), unindentedShaders(), withoutZodJsonSchema()],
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
