import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { generatedFileNames, generatedFileTexts } from "../../tools/gen-game-data.mjs";
import { MapId } from "../protocol/enums";
import mapBundles from "./generated/mapBundles.json";
import { goldenMapDescriptors, type EncounterTable } from "./goldenMapDescriptors";
import { offlineGameDatabase, type RowsById } from "./offlineGameDatabase";

const rows = <Row>(table: RowsById<Row>): Row[] => Object.values(table);
const ids = (table: RowsById<{ id: number }>): number[] => Object.keys(table).map(Number);
const within = (value: number, min: number, max: number) => Number.isInteger(value) && value >= min && value <= max;
const range = (first: number, last: number) => Array.from({ length: last - first + 1 }, (_, i) => first + i);

describe("generated files", () => {
  it("are what the generator produces now", () => {
    const texts: Record<string, string> = generatedFileTexts();
    for (const [key, name] of Object.entries(generatedFileNames)) {
      expect(readFileSync(new URL(`./generated/${name}`, import.meta.url), "utf8")).toBe(texts[key]);
    }
  });
});

describe("offlineGameDatabase", () => {
  const db = offlineGameDatabase;

  it("holds the generated tables unchanged", () => {
    const generated = JSON.parse(readFileSync(new URL("./generated/offlineGameDatabase.json", import.meta.url), "utf8"));
    expect({ species: db.species, moves: db.moves, abilities: db.abilities, items: db.items }).toEqual(generated);
  });

  it("has the fixed header fields", () => {
    expect([db.schemaVersion, db.sourceMode, db.maxSpeciesId]).toEqual([1, "external_offline_sources", 649]);
  });

  it("keys every row by its id in decimal", () => {
    for (const table of [db.species, db.moves, db.abilities, db.items]) {
      for (const [key, row] of Object.entries(table)) expect(key).toBe(String(row.id));
    }
  });

  it("has the row counts and id runs", () => {
    expect(ids(db.species)).toEqual(range(1, 649));
    expect(ids(db.moves)).toEqual(range(1, 559));
    expect(ids(db.abilities)).toEqual(range(1, 164));
    expect(ids(db.items)).toEqual([
      ...range(1, 542), ...range(544, 666), ...range(668, 671), ...range(673, 679), 681, ...range(922, 927), 1029, 1030,
    ]);
    expect(Object.keys(db.items)).toHaveLength(685);
    expect(Object.keys(db.systemMessages)).toEqual([
      "MAP_WARP_LOCKED_PHASE1", "MAP_BOUNDARY_CLOSED_PHASE1", "NURSE_MIRETH_FAST_HEAL", "FOLLOWER_GEN5_FALLBACK_HINT",
    ]);
  });

  it("keeps species within their ranges", () => {
    const perGeneration = [0, 0, 0, 0, 0];
    for (const s of rows(db.species)) {
      perGeneration[s.generation - 1]! += 1;
      expect(within(s.captureRate, 3, 255)).toBe(true);
      expect(s.genderRate === -1 || within(s.genderRate, 0, 8)).toBe(true);
      expect(s.hasMrtlFollowerSprite).toBe(s.id <= 493);
      expect(s.identifier).toMatch(/^[a-z][a-z0-9-]*$/);
      expect(s.isLegendary && s.isMythical).toBe(false);
    }
    expect(perGeneration).toEqual([151, 100, 135, 107, 156]);
  });

  it("keeps moves within their ranges, type 18 on exactly three", () => {
    for (const m of rows(db.moves)) {
      expect(within(m.generation, 1, 5) && within(m.typeId, 1, 18) && within(m.pp, 1, 40)).toBe(true);
      expect(m.power === null || within(m.power, 10, 250)).toBe(true);
      expect(m.accuracy === null || within(m.accuracy, 30, 100)).toBe(true);
      expect(within(m.priority, -7, 5)).toBe(true);
      expect(["physical", "special", "status"]).toContain(m.damageClass);
    }
    expect(rows(db.moves).filter((m) => m.typeId === 18).map((m) => m.id)).toEqual([186, 204, 236]);
  });

  it("keeps abilities and items within their ranges", () => {
    for (const a of rows(db.abilities)) expect(within(a.generation, 3, 5)).toBe(true);
    for (const i of rows(db.items)) expect(within(i.categoryId, 1, 43) && within(i.cost, 0, 100_000)).toBe(true);
  });

  it("names every row in both locales, uniquely per table", () => {
    for (const table of [db.species, db.moves, db.abilities, db.items]) {
      const all = rows<{ names: { "zh-Hans": string; en: string } }>(table);
      for (const locale of ["zh-Hans", "en"] as const) {
        const names = all.map((r) => r.names[locale]);
        expect(names.every((n) => n.length > 0)).toBe(true);
        expect(new Set(names).size).toBe(names.length);
      }
    }
    for (const s of rows(db.species)) expect(s.genus["zh-Hans"].length > 0 && s.genus.en.length > 0).toBe(true);
  });

  it("names the basic capture item as the cached icon does", () => {
    expect(db.items["4"]?.identifier).toBe("varn-sphere");
  });
});

describe("goldenMapDescriptors", () => {
  it("has one descriptor per map in map order", () => {
    expect(goldenMapDescriptors.map((d) => d.mapId)).toEqual(MapId.values);
  });

  it("agrees with the generated map bundles", () => {
    goldenMapDescriptors.forEach((d, i) => {
      const bundle = mapBundles[i]!;
      const count = (list: { status: string }[], status: string) => list.filter((e) => e.status === status).length;
      expect([d.mapId, d.goldenRegion, d.name, d.width, d.height, d.allowRunning, d.allowCycling]).toEqual([
        bundle.mapId, bundle.goldenRegion, bundle.name, bundle.width, bundle.height, bundle.allowRunning, bundle.allowCycling,
      ]);
      expect([d.openWarpCount, d.lockedWarpCount, d.openConnectionCount, d.closedBoundaryCount]).toEqual([
        count(bundle.warps, "open"), count(bundle.warps, "locked"),
        count(bundle.connections, "open"), count(bundle.connections, "closed_boundary"),
      ]);
      expect(d.primaryTileset).toBe(d.mapType === "MAP_TYPE_INDOOR" ? "gTileset_Building" : "gTileset_General");
    });
  });

  it("puts the pools on five maps at their rates", () => {
    const pools = goldenMapDescriptors
      .filter((d) => Object.keys(d.encounters).length > 0)
      .map((d) => [d.mapId, Object.fromEntries(Object.entries(d.encounters).map(([k, t]) => [k, t.encounterRate]))]);
    expect(pools).toEqual([
      ["MAP_CORVIN_TOWN", { water: 1, fishing: 10 }],
      ["MAP_ROUTE1", { land: 21 }],
      ["MAP_FERROW_CITY", { water: 1, fishing: 10 }],
      ["MAP_ROUTE2", { land: 21 }],
      ["MAP_FERROW_FOREST", { land: 14 }],
    ]);
  });

  const tables = goldenMapDescriptors.flatMap((d) =>
    Object.entries(d.encounters).map(([pool, table]) => [`${d.mapId} ${pool}`, pool, table] as [string, string, EncounterTable]),
  );

  it.each(tables)("%s follows its slot pattern", (_, pool, table) => {
    const weights = table.slots.map((s) => s.weightPercent);
    expect(table.slots.map((s) => s.slotIndex)).toEqual(range(0, table.slots.length - 1));
    if (pool === "land") expect(weights).toEqual([20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1]);
    if (pool === "water") expect(weights).toEqual([60, 30, 5, 4, 1]);
    if (pool === "fishing") {
      expect(table.slots.map((s) => [s.rodGroup, s.weightPercent])).toEqual([
        ["old_rod", 70], ["old_rod", 30], ["good_rod", 60], ["good_rod", 20], ["good_rod", 20],
        ["super_rod", 40], ["super_rod", 40], ["super_rod", 15], ["super_rod", 4], ["super_rod", 1],
      ]);
    }
    expect(weights.reduce((a, b) => a + b, 0)).toBe(pool === "fishing" ? 300 : 100);
    for (const slot of table.slots) {
      const species = offlineGameDatabase.species[String(slot.speciesId)];
      expect(slot.speciesIdentifier).toBe(species?.identifier);
      expect(slot.dorvSpeciesSymbol).toBe(`SPECIES_${slot.speciesIdentifier.toUpperCase()}`);
      expect(slot.minLevel <= slot.maxLevel && slot.minLevel >= 1 && slot.maxLevel <= 100).toBe(true);
      expect(pool === "fishing" || slot.rodGroup === undefined).toBe(true);
    }
  });
});
