// Deterministic generator of the embedded game data: invented species, moves, abilities and items,
// the sixteen map bundles of the starting route and their descriptors with encounter tables.
//
//   npx tsx tools/gen-game-data.mjs        writes web/data/generated/*.json
//
// The stand-in game server imports `generateGameData()` (or reads web/data/generated/mapBundles.json)
// so that its bundles and encounters agree with the client's tables. Every name is built from
// invented syllables; nothing is taken from any existing game.
import { createHash } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { MapId } from "../web/protocol/enums.ts";

// ------------------------------------------------------------------ randomness and names

/** mulberry32: a small seeded generator, one stream per table so tables do not shift each other. */
function rngFor(label) {
  let seed = 0x9e3779b9;
  for (const ch of label) seed = Math.imul(seed ^ ch.charCodeAt(0), 0x85ebca6b) >>> 0;
  const next = () => {
    seed = (seed + 0x6d2b79f5) >>> 0;
    let t = seed;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (min, max) => min + Math.floor(next() * (max - min + 1));
  const pick = (list) => list[Math.floor(next() * list.length)];
  const chance = (p) => next() < p;
  return { next, int, pick, chance };
}

// Each syllable pairs a Latin spelling with one Chinese character read alike.
const syllables = [
  ["va", "瓦"], ["vor", "沃"], ["ka", "卡"], ["kel", "凯"], ["ri", "里"], ["ro", "洛"], ["zin", "辛"],
  ["tha", "萨"], ["mu", "穆"], ["nel", "涅"], ["dra", "德"], ["fen", "芬"], ["qui", "奎"], ["sol", "索"],
  ["bre", "布"], ["lu", "卢"], ["mor", "莫"], ["pik", "皮"], ["gra", "格"], ["tov", "托"], ["xe", "谢"],
  ["ya", "雅"], ["jor", "约"], ["hes", "赫"], ["wen", "温"], ["cai", "蔡"], ["dun", "顿"], ["ez", "埃"],
  ["fal", "法"], ["gor", "戈"], ["ish", "伊"], ["lam", "兰"], ["nor", "诺"], ["ost", "奥"], ["pel", "佩"],
  ["rask", "拉"], ["sev", "塞"], ["tur", "图"], ["ul", "乌"], ["vem", "维"], ["wyr", "威"], ["zor", "佐"],
  ["bik", "比"], ["cor", "科"], ["del", "戴"], ["eth", "艾"], ["fir", "菲"], ["gul", "古"], ["hal", "哈"],
  ["iv", "艾"], ["kim", "金"], ["lir", "莉"], ["mek", "梅"], ["nux", "努"], ["oro", "欧"], ["pra", "普"],
  ["ruv", "鲁"], ["sku", "斯"], ["tem", "特"], ["uxa", "乌"], ["vek", "韦"], ["yol", "尤"], ["zet", "泽"],
];

/** A unique invented name of `min` to `max` syllables: Latin spelling, Chinese rendering. */
function nameMaker(label, min, max) {
  const rng = rngFor(label);
  const seenLatin = new Set();
  const seenZh = new Set();
  return () => {
    for (;;) {
      const count = rng.int(min, max);
      const parts = Array.from({ length: count }, () => rng.pick(syllables));
      const latin = parts.map(([l]) => l).join("");
      const zh = parts.map(([, z]) => z).join("");
      if (seenLatin.has(latin) || seenZh.has(zh)) continue;
      seenLatin.add(latin);
      seenZh.add(zh);
      return { latin, zh };
    }
  };
}

const capitalise = (word) => word.charAt(0).toUpperCase() + word.slice(1);
const localized = (zh, en) => ({ "zh-Hans": zh, en });
const range = (first, last) => Array.from({ length: last - first + 1 }, (_, i) => first + i);

// ------------------------------------------------------------------ database

const speciesGenerations = [151, 100, 135, 107, 156];
const moveGenerationEnds = [165, 251, 354, 467, 559];
const abilityGenerationEnds = [76, 123, 164];
const itemIdRuns = [[1, 542], [544, 666], [668, 671], [673, 679], [681, 681], [922, 927], [1029, 1030]];
const followerSpeciesCount = 493;
const typeCount = 17;
const unchartedTypeMoves = new Set([186, 204, 236]);

const generationOf = (id, ends, firstGeneration = 1) =>
  firstGeneration + ends.findIndex((end) => id <= end);

/** Fixed rows the rest of the program names: the preview species and the basic capture item. */
const fixedSpeciesNames = { 25: { latin: "zibbet", zh: "兹贝特" } };
const fixedItemNames = { 4: { latin: "varn", zh: "瓦恩" } };

function generateSpecies() {
  const rng = rngFor("species");
  const nextName = nameMaker("species-names", 2, 3);
  const nextGenus = nameMaker("species-genus", 1, 2);
  const ends = speciesGenerations.map((_, i) => speciesGenerations.slice(0, i + 1).reduce((a, b) => a + b, 0));
  const rows = {};
  for (const id of range(1, ends.at(-1))) {
    const name = fixedSpeciesNames[id] ?? nextName();
    const genus = nextGenus();
    const special = id > 9 && rng.chance(0.05);
    const isMythical = special && rng.chance(0.35);
    const isLegendary = special && !isMythical;
    rows[String(id)] = {
      id,
      identifier: name.latin,
      generation: generationOf(id, ends),
      captureRate: special ? 3 : rng.pick([25, 45, 60, 75, 90, 120, 127, 150, 180, 190, 200, 225, 235, 255]),
      genderRate: special || rng.chance(0.06) ? -1 : rng.pick([0, 1, 2, 4, 4, 4, 6, 8]),
      isLegendary,
      isMythical,
      hasMrtlFollowerSprite: id <= followerSpeciesCount,
      names: localized(name.zh, capitalise(name.latin)),
      genus: localized(`${genus.zh}种`, `${capitalise(genus.latin)} Kind`),
    };
  }
  return rows;
}

const moveNouns = [
  ["Lash", "鞭"], ["Strike", "击"], ["Wave", "波"], ["Roar", "吼"], ["Dance", "舞"], ["Breath", "息"],
  ["Fang", "牙"], ["Burst", "爆"], ["Veil", "幕"], ["Spiral", "旋"], ["Pulse", "脉"], ["Edge", "刃"],
];

function generateMoves() {
  const rng = rngFor("moves");
  const nextName = nameMaker("move-names", 1, 2);
  const rows = {};
  for (const id of range(1, moveGenerationEnds.at(-1))) {
    const name = nextName();
    const [nounEn, nounZh] = rng.pick(moveNouns);
    const damageClass = rng.pick(["physical", "special", "physical", "special", "status"]);
    const hasPower = damageClass !== "status" && !rng.chance(0.05);
    const neverMisses = damageClass === "status" ? rng.chance(0.5) : rng.chance(0.08);
    rows[String(id)] = {
      id,
      identifier: `${name.latin}-${nounEn.toLowerCase()}`,
      generation: generationOf(id, moveGenerationEnds),
      typeId: unchartedTypeMoves.has(id) ? 18 : rng.int(1, typeCount),
      power: hasPower ? 5 * rng.int(2, 50) : null,
      pp: rng.chance(0.02) ? 1 : 5 * rng.int(1, 8),
      accuracy: neverMisses ? null : rng.pick([30, 50, 70, 75, 80, 85, 90, 95, 100, 100, 100, 100]),
      priority: rng.chance(0.9) ? 0 : rng.pick([-7, -6, -5, -4, -3, -1, 1, 2, 3, 4, 5]),
      damageClass,
      names: localized(`${name.zh}${nounZh}`, `${capitalise(name.latin)} ${nounEn}`),
    };
  }
  return rows;
}

const abilityNouns = [["Aura", "之气"], ["Shell", "之壳"], ["Heart", "之心"], ["Gaze", "之眼"], ["Stride", "之步"]];

function generateAbilities() {
  const rng = rngFor("abilities");
  const nextName = nameMaker("ability-names", 1, 2);
  const rows = {};
  for (const id of range(1, abilityGenerationEnds.at(-1))) {
    const name = nextName();
    const [nounEn, nounZh] = rng.pick(abilityNouns);
    rows[String(id)] = {
      id,
      identifier: `${name.latin}-${nounEn.toLowerCase()}`,
      generation: generationOf(id, abilityGenerationEnds, 3),
      names: localized(`${name.zh}${nounZh}`, `${capitalise(name.latin)} ${nounEn}`),
    };
  }
  return rows;
}

/** Item groups the item rules name, with their category, price range and name suffix. */
const itemGroups = [
  { ids: range(1, 4), categoryId: 34, cost: [200, 1200], en: "Sphere", zh: "球" },
  { ids: range(17, 29), categoryId: 27, cost: [100, 3000], en: "Tonic", zh: "药剂" },
  { ids: range(55, 64), categoryId: 1, cost: [300, 1500], en: "Charm", zh: "护符" },
  { ids: [126, 127, 128, 129, 130, 131, 132, 133, 134, 135], categoryId: 3, cost: [20, 80], en: "Berry", zh: "果" },
  { ids: range(76, 79), categoryId: 11, cost: [350, 900], en: "Mist", zh: "驱散雾" },
  { ids: [343], categoryId: 37, cost: [3000, 3000], en: "Scroll", zh: "秘卷" },
];
const otherItemCategories = range(1, 43).filter((c) => !itemGroups.some((g) => g.categoryId === c));

function generateItems() {
  const rng = rngFor("items");
  const nextName = nameMaker("item-names", 1, 2);
  const rows = {};
  for (const [first, last] of itemIdRuns) {
    for (const id of range(first, last)) {
      const group = itemGroups.find((g) => g.ids.includes(id));
      const name = fixedItemNames[id] ?? nextName();
      const en = group?.en ?? "Token";
      const zh = group?.zh ?? "徽片";
      const cost = group ? rng.int(group.cost[0], group.cost[1]) : rng.chance(0.2) ? 0 : 10 * rng.int(1, 10000);
      rows[String(id)] = {
        id,
        identifier: `${name.latin}-${en.toLowerCase()}`,
        categoryId: group?.categoryId ?? rng.pick(otherItemCategories),
        cost,
        names: localized(`${name.zh}${zh}`, `${capitalise(name.latin)} ${en}`),
      };
    }
  }
  return rows;
}

// ------------------------------------------------------------------ maps

// Metatiles: a few fixed numbers of the slot-1 atlases; collision and kind carry the meaning.
const M = { grass: 1, path: 2, tree: 3, tallGrass: 13, water: 18, ledge: 24, roof: 40, door: 41, sign: 42,
  floor: 640, wall: 641, counter: 642, pc: 643, shelf: 644, stairs: 645, mat: 646 };

/** The sixteen maps in map order; connections, buildings and features are laid out by `paint`. */
const mapPlans = [
  { dir: "CorvinTown", zh: "corvin镇", en: "Corvin Town", kind: "town", w: 24, h: 20,
    slug: "general__corvin_town", secondary: "gTileset_CorvinTown",
    edges: { up: "MAP_ROUTE1", down: "closed" },
    buildings: [
      { x: 4, y: 4, w: 5, h: 4, dest: "MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F" },
      { x: 14, y: 4, w: 6, h: 4, dest: "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB" },
      { x: 4, y: 11, w: 5, h: 4, dest: null },
    ],
    water: [{ x: 14, y: 12, w: 6, h: 5 }], signs: [[10, 8]],
    npcs: [["boy", 11, 10, "left", "villager"], ["lass", 7, 16, "up", "villager"]] },
  { dir: "CorvinTown_PlayersHouse_1F", zh: "corvin镇 主角家 1F", en: "Corvin Town Player's House 1F", kind: "indoor",
    w: 11, h: 9, slug: "building__generic_building_1", secondary: "gTileset_GenericBuilding1",
    exit: "MAP_CORVIN_TOWN", stairs: "MAP_CORVIN_TOWN_PLAYERS_HOUSE_2F", npcs: [["lass", 4, 4, "down", "villager"]] },
  { dir: "CorvinTown_PlayersHouse_2F", zh: "corvin镇 主角家 2F", en: "Corvin Town Player's House 2F", kind: "indoor",
    w: 11, h: 9, slug: "building__generic_building_1", secondary: "gTileset_GenericBuilding1",
    exit: null, stairs: "MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F", pcAt: [2, 2], npcs: [] },
  { dir: "CorvinTown_ProfessorHollinsLab", zh: "hollin博士研究所", en: "Professor Hollin's Lab", kind: "indoor",
    w: 13, h: 12, slug: "building__lab", secondary: "gTileset_Lab", exit: "MAP_CORVIN_TOWN",
    npcs: [["prof_hollin", 6, 3, "down", "hollin", true], ["rival_tarek", 4, 6, "right", "villager"],
      ["varn_sphere", 8, 4, "down", "item"], ["varn_sphere", 9, 4, "down", "item"], ["varn_sphere", 10, 4, "down", "item"]] },
  { dir: "Route1", zh: "1号道路", en: "Route 1", kind: "route", w: 20, h: 40,
    slug: "general__corvin_town", secondary: "gTileset_CorvinTown",
    edges: { up: "MAP_FERROW_CITY", down: "MAP_CORVIN_TOWN" },
    grass: [{ x: 2, y: 6, w: 6, h: 8 }, { x: 12, y: 22, w: 6, h: 9 }], ledges: [{ y: 18, x: 2, w: 7 }],
    signs: [[11, 36]], npcs: [["youngster", 13, 15, "left", "trainer"]] },
  { dir: "FerrowCity", zh: "ferrow市", en: "Ferrow City", kind: "town", w: 30, h: 30,
    slug: "general__ferrow_city", secondary: "gTileset_FerrowCity",
    edges: { up: "MAP_ROUTE2", down: "MAP_ROUTE1", left: "closed" },
    buildings: [
      { x: 4, y: 5, w: 6, h: 4, dest: "MAP_FERROW_CITY_VARNOK_CENTER_1F" },
      { x: 19, y: 5, w: 5, h: 4, dest: "MAP_FERROW_CITY_MART" },
      { x: 4, y: 17, w: 5, h: 4, dest: null },
      { x: 19, y: 17, w: 6, h: 4, dest: null },
    ],
    water: [{ x: 8, y: 23, w: 4, h: 4 }], signs: [[13, 12]],
    npcs: [["boy", 16, 14, "down", "villager"], ["lass", 6, 25, "right", "villager"]] },
  { dir: "FerrowCity_VarnokCenter_1F", zh: "ferrow市 varnok中心", en: "Ferrow City Varnok Center", kind: "center",
    w: 14, h: 9, slug: "building__varnok_center", secondary: "gTileset_VarnokCenter", exit: "MAP_FERROW_CITY",
    npcs: [["nurse_mireth", 7, 2, "down", "nurse_mireth"], ["boy", 3, 6, "right", "villager"]] },
  { dir: "FerrowCity_Mart", zh: "ferrow市 商店", en: "Ferrow City Mart", kind: "mart", w: 11, h: 8,
    slug: "building__mart", secondary: "gTileset_Mart", exit: "MAP_FERROW_CITY",
    npcs: [["mart_clerk", 2, 3, "right", "mart_clerk"]] },
  { dir: "Route2", zh: "2号道路", en: "Route 2", kind: "route", w: 24, h: 44,
    slug: "general__ferrow_city", secondary: "gTileset_FerrowCity",
    edges: { up: "MAP_GRISK_CITY", down: "MAP_FERROW_CITY" },
    buildings: [
      { x: 3, y: 30, w: 5, h: 3, dest: "MAP_ROUTE2_FERROW_FOREST_SOUTH_ENTRANCE" },
      { x: 3, y: 9, w: 5, h: 3, dest: "MAP_ROUTE2_FERROW_FOREST_NORTH_ENTRANCE" },
    ],
    grass: [{ x: 14, y: 16, w: 7, h: 10 }, { x: 14, y: 34, w: 6, h: 5 }], signs: [[12, 40]],
    npcs: [["bug_catcher", 16, 28, "left", "trainer"]] },
  { dir: "Route2_FerrowForest_SouthEntrance", zh: "ferrow森林 南入口", en: "Ferrow Forest South Gate", kind: "gate",
    w: 10, h: 8, slug: "building__generic_building_2", secondary: "gTileset_GenericBuilding2",
    exit: "MAP_ROUTE2", through: "MAP_FERROW_FOREST", npcs: [["lass", 2, 3, "right", "villager"]] },
  { dir: "FerrowForest", zh: "ferrow森林", en: "Ferrow Forest", kind: "forest", w: 34, h: 44,
    slug: "general__ferrow_forest", secondary: "gTileset_FerrowForest",
    edges: {},
    buildings: [
      { x: 14, y: 38, w: 5, h: 3, dest: "MAP_ROUTE2_FERROW_FOREST_SOUTH_ENTRANCE" },
      { x: 14, y: 1, w: 5, h: 3, dest: "MAP_ROUTE2_FERROW_FOREST_NORTH_ENTRANCE" },
    ],
    grass: [{ x: 3, y: 6, w: 8, h: 12 }, { x: 22, y: 8, w: 9, h: 10 }, { x: 4, y: 25, w: 9, h: 10 }, { x: 21, y: 25, w: 9, h: 9 }],
    signs: [[20, 38]],
    npcs: [["bug_catcher", 12, 20, "right", "trainer"], ["bug_catcher", 24, 22, "down", "trainer"],
      ["varn_sphere", 28, 5, "down", "item"]] },
  { dir: "Route2_FerrowForest_NorthEntrance", zh: "ferrow森林 北入口", en: "Ferrow Forest North Gate", kind: "gate",
    w: 10, h: 8, slug: "building__generic_building_2", secondary: "gTileset_GenericBuilding2",
    exit: "MAP_ROUTE2", through: "MAP_FERROW_FOREST", npcs: [["youngster", 7, 3, "left", "villager"]] },
  { dir: "GriskCity", zh: "grisk市", en: "Grisk City", kind: "town", w: 32, h: 30,
    slug: "general__grisk_city", secondary: "gTileset_GriskCity",
    edges: { up: "closed", down: "MAP_ROUTE2", right: "closed" },
    buildings: [
      { x: 4, y: 16, w: 6, h: 4, dest: "MAP_GRISK_CITY_VARNOK_CENTER_1F" },
      { x: 21, y: 20, w: 5, h: 4, dest: "MAP_GRISK_CITY_MART" },
      { x: 20, y: 4, w: 8, h: 5, dest: "MAP_GRISK_CITY_GYM" },
      { x: 4, y: 5, w: 5, h: 4, dest: null },
      { x: 8, y: 22, w: 5, h: 4, dest: null },
    ],
    signs: [[15, 12]],
    npcs: [["youngster", 11, 13, "right", "villager"], ["lass", 19, 24, "left", "villager"]] },
  { dir: "GriskCity_VarnokCenter_1F", zh: "grisk市 varnok中心", en: "Grisk City Varnok Center", kind: "center",
    w: 14, h: 9, slug: "building__varnok_center", secondary: "gTileset_VarnokCenter", exit: "MAP_GRISK_CITY",
    npcs: [["nurse_mireth", 7, 2, "down", "nurse_mireth"], ["lass", 10, 6, "left", "villager"]] },
  { dir: "GriskCity_Mart", zh: "grisk市 商店", en: "Grisk City Mart", kind: "mart", w: 11, h: 8,
    slug: "building__mart", secondary: "gTileset_Mart", exit: "MAP_GRISK_CITY",
    npcs: [["mart_clerk", 2, 3, "right", "mart_clerk"], ["boy", 7, 5, "up", "villager"]] },
  { dir: "GriskCity_Gym", zh: "grisk道馆", en: "Grisk Gym", kind: "gym", w: 13, h: 16,
    slug: "building__grisk_gym", secondary: "gTileset_GriskGym", exit: "MAP_GRISK_CITY",
    npcs: [["gym_leader_dunmar", 6, 2, "down", "gym_leader"], ["youngster", 4, 8, "right", "trainer"]] },
];

const regionOrder = [
  ["corvin_town", 4], ["route_1", 1], ["ferrow_city", 3], ["route_2_and_ferrow_forest", 4], ["grisk_city", 4],
];
const regionOfIndex = regionOrder.flatMap(([region, count]) => Array(count).fill(region));

const indoorKinds = new Set(["indoor", "center", "mart", "gym", "gate"]);

/** A mutable map canvas: four parallel grids. */
function canvas(w, h) {
  const cells = w * h;
  const grid = { w, h, metatile: Array(cells).fill(0), layer: Array(cells).fill(0),
    collision: Array(cells).fill(0), kind: Array(cells).fill("normal") };
  grid.set = (x, y, metatile, collision, kind = "normal", layer = 0) => {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const i = y * w + x;
    grid.metatile[i] = metatile;
    grid.collision[i] = collision;
    grid.kind[i] = kind;
    grid.layer[i] = layer;
  };
  grid.fill = (rect, ...cell) => {
    for (let y = rect.y; y < rect.y + rect.h; y++) for (let x = rect.x; x < rect.x + rect.w; x++) grid.set(x, y, ...cell);
  };
  return grid;
}

const edgeOpening = (grid, direction) => {
  const half = 2;
  const cx = Math.floor(grid.w / 2) - half;
  const cy = Math.floor(grid.h / 2) - half;
  if (direction === "up") return { x: cx, y: 0, w: 2 * half, h: Math.floor(grid.h / 2) };
  if (direction === "down") return { x: cx, y: Math.floor(grid.h / 2), w: 2 * half, h: grid.h - Math.floor(grid.h / 2) };
  if (direction === "left") return { x: 0, y: cy, w: Math.floor(grid.w / 2), h: 2 * half };
  return { x: Math.floor(grid.w / 2), y: cy, w: grid.w - Math.floor(grid.w / 2), h: 2 * half };
};

function paintOutdoor(plan, warps, connections) {
  const grid = canvas(plan.w, plan.h);
  grid.fill({ x: 0, y: 0, w: plan.w, h: plan.h }, M.grass, 0);
  for (let x = 0; x < plan.w; x++) { grid.set(x, 0, M.tree, 1, "normal", 1); grid.set(x, plan.h - 1, M.tree, 1, "normal", 1); }
  for (let y = 0; y < plan.h; y++) { grid.set(0, y, M.tree, 1, "normal", 1); grid.set(plan.w - 1, y, M.tree, 1, "normal", 1); }
  for (const [direction, target] of Object.entries(plan.edges)) {
    grid.fill(edgeOpening(grid, direction), M.path, 0);
    connections.push(target === "closed"
      ? { status: "closed_boundary", direction, offset: 0, messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" }
      : { status: "open", direction, offset: 0, targetMapId: target });
  }
  for (const rect of plan.grass ?? []) grid.fill(rect, M.tallGrass, 0, "tall_grass");
  for (const rect of plan.water ?? []) grid.fill(rect, M.water, 1, "water");
  for (const ledge of plan.ledges ?? []) grid.fill({ x: ledge.x, y: ledge.y, w: ledge.w, h: 1 }, M.ledge, 1, "jump_south");
  for (const [x, y] of plan.signs ?? []) grid.set(x, y, M.sign, 1, "sign");
  for (const building of plan.buildings ?? []) {
    grid.fill(building, M.roof, 1, "normal", 1);
    const doorX = building.x + Math.floor(building.w / 2);
    const doorY = building.y + building.h - 1;
    grid.set(doorX, doorY, M.door, 1, "warp");
    grid.fill({ x: doorX, y: doorY + 1, w: 1, h: 1 }, M.path, 0);
    warps.push(building.dest === null
      ? { status: "locked", warpIndex: warps.length, x: doorX, y: doorY, messageKey: "MAP_WARP_LOCKED_PHASE1" }
      : { status: "open", warpIndex: warps.length, x: doorX, y: doorY, destMapId: building.dest });
  }
  return grid;
}

function paintIndoor(plan, warps) {
  const grid = canvas(plan.w, plan.h);
  grid.fill({ x: 0, y: 0, w: plan.w, h: plan.h }, M.floor, 0);
  grid.fill({ x: 0, y: 0, w: plan.w, h: 2 }, M.wall, 1);
  for (let y = 0; y < plan.h; y++) { grid.set(0, y, M.wall, 1); grid.set(plan.w - 1, y, M.wall, 1); }
  grid.fill({ x: 0, y: plan.h - 1, w: plan.w, h: 1 }, M.wall, 1);
  const addWarp = (x, y, destMapId) => {
    grid.set(x, y, M.mat, 0, "warp");
    warps.push({ status: "open", warpIndex: warps.length, x, y, destMapId });
  };
  const midX = Math.floor(plan.w / 2);
  if (plan.exit) addWarp(midX, plan.h - 1, plan.exit);
  if (plan.through) addWarp(midX, 1, plan.through);
  if (plan.stairs) addWarp(plan.w - 2, 2, plan.stairs);
  if (plan.pcAt) grid.set(plan.pcAt[0], plan.pcAt[1], M.pc, 1, "pc");
  if (plan.kind === "center") {
    grid.fill({ x: 4, y: 3, w: plan.w - 8, h: 1 }, M.counter, 1, "counter");
    grid.set(plan.w - 3, 2, M.pc, 1, "pc");
  }
  if (plan.kind === "mart") {
    grid.fill({ x: 1, y: 4, w: 3, h: 1 }, M.counter, 1, "counter");
    grid.fill({ x: 6, y: 2, w: 3, h: 1 }, M.shelf, 1, "mart_shelf");
    grid.fill({ x: 6, y: 4, w: 3, h: 1 }, M.shelf, 1, "mart_shelf");
  }
  return grid;
}

function contentHashOf(bundle) {
  return createHash("sha256").update(JSON.stringify(bundle)).digest("hex").slice(0, 16);
}

function buildBundle(plan, index) {
  const mapId = MapId.values[index];
  const outdoor = !indoorKinds.has(plan.kind);
  const warps = [];
  const connections = [];
  const grid = outdoor ? paintOutdoor(plan, warps, connections) : paintIndoor(plan, warps);
  const reachable = new Set([
    ...warps.filter((w) => w.status === "open").map((w) => w.destMapId),
    ...connections.filter((c) => c.status === "open").map((c) => c.targetMapId),
  ]);
  const content = {
    mapId,
    goldenRegion: regionOfIndex[index],
    name: localized(plan.zh, plan.en),
    width: plan.w,
    height: plan.h,
    allowRunning: outdoor || plan.kind === "gate",
    allowCycling: outdoor && plan.kind !== "forest",
    tilesetPairSlug: plan.slug,
    borderWidth: outdoor ? 2 : 1,
    borderHeight: outdoor ? 2 : 1,
    borderMetatileIds: outdoor ? [M.tree, M.tree, M.tree, M.tree] : [0],
    borderLayerTypes: outdoor ? [1, 1, 1, 1] : [0],
    metatileIdGrid: grid.metatile,
    layerTypeGrid: grid.layer,
    collisionGrid: grid.collision,
    tileKindGrid: grid.kind,
    warps,
    connections,
    npcs: plan.npcs.map(([graphicsSlug, x, y, facing, roleKind, hollin = false], localIndex) => ({
      localIndex, graphicsSlug, x, y, facing, isInteractableStarterHollin: hollin, roleKind,
    })),
    adjacentOpenMapIds: MapId.values.filter((id) => reachable.has(id)),
  };
  const { mapId: _id, ...rest } = content;
  return { mapId, contentHash: contentHashOf(content), ...rest };
}

// ------------------------------------------------------------------ encounters and descriptors

const landWeights = [20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1];
const waterWeights = [60, 30, 5, 4, 1];
const rodWeights = [["old_rod", [70, 30]], ["good_rod", [60, 20, 20]], ["super_rod", [40, 40, 15, 4, 1]]];

/** Which maps carry which pools, at which rates and levels. */
const encounterPlans = {
  MAP_CORVIN_TOWN: { water: { rate: 1, levels: [5, 30] }, fishing: { rate: 10, levels: [5, 35] } },
  MAP_ROUTE1: { land: { rate: 21, levels: [2, 5] } },
  MAP_FERROW_CITY: { water: { rate: 1, levels: [5, 30] }, fishing: { rate: 10, levels: [5, 35] } },
  MAP_ROUTE2: { land: { rate: 21, levels: [3, 7] } },
  MAP_FERROW_FOREST: { land: { rate: 14, levels: [3, 9] } },
};

function encounterSlot(species, pool, rng, slotIndex, weightPercent, [low, high], rodGroup) {
  const row = species[String(rng.pick(pool))];
  const minLevel = rng.int(low, high);
  return {
    slotIndex,
    speciesId: row.id,
    speciesIdentifier: row.identifier,
    dorvSpeciesSymbol: `SPECIES_${row.identifier.toUpperCase()}`,
    minLevel,
    maxLevel: Math.min(100, minLevel + rng.int(0, 3)),
    weightPercent,
    ...(rodGroup ? { rodGroup } : {}),
  };
}

/** Wild species of the route: early species that are neither starters nor legendary or mythical. */
function encounterSpeciesIds(species) {
  return range(10, 151).filter((id) => !species[String(id)].isLegendary && !species[String(id)].isMythical);
}

function buildEncounters(mapId, species) {
  const plan = encounterPlans[mapId];
  if (!plan) return {};
  const rng = rngFor(`encounters-${mapId}`);
  const pool = encounterSpeciesIds(species);
  const slot = (...args) => encounterSlot(species, pool, rng, ...args);
  const encounters = {};
  if (plan.land) {
    encounters.land = { encounterRate: plan.land.rate,
      slots: landWeights.map((w, i) => slot(i, w, plan.land.levels)) };
  }
  if (plan.water) {
    encounters.water = { encounterRate: plan.water.rate,
      slots: waterWeights.map((w, i) => slot(i, w, plan.water.levels)) };
  }
  if (plan.fishing) {
    const weights = rodWeights.flatMap(([rod, list]) => list.map((w) => [rod, w]));
    encounters.fishing = { encounterRate: plan.fishing.rate,
      slots: weights.map(([rod, w], i) => slot(i, w, plan.fishing.levels, rod)) };
  }
  return encounters;
}

const mapTypeOf = (plan) =>
  indoorKinds.has(plan.kind) ? "MAP_TYPE_INDOOR" : plan.kind === "town" ? "MAP_TYPE_TOWN" : "MAP_TYPE_ROUTE";
const weatherOf = (plan) =>
  indoorKinds.has(plan.kind) ? "WEATHER_NONE" : plan.kind === "forest" ? "WEATHER_SHADE" : "WEATHER_SUNNY";

function buildDescriptor(plan, bundle, species) {
  const count = (list, status) => list.filter((entry) => entry.status === status).length;
  return {
    mapId: bundle.mapId,
    directoryName: plan.dir,
    goldenRegion: bundle.goldenRegion,
    name: bundle.name,
    width: bundle.width,
    height: bundle.height,
    mapType: mapTypeOf(plan),
    weather: weatherOf(plan),
    allowRunning: bundle.allowRunning,
    allowCycling: bundle.allowCycling,
    primaryTileset: indoorKinds.has(plan.kind) ? "gTileset_Building" : "gTileset_General",
    secondaryTileset: plan.secondary,
    openWarpCount: count(bundle.warps, "open"),
    lockedWarpCount: count(bundle.warps, "locked"),
    openConnectionCount: count(bundle.connections, "open"),
    closedBoundaryCount: count(bundle.connections, "closed_boundary"),
    encounters: buildEncounters(bundle.mapId, species),
  };
}

// ------------------------------------------------------------------ output

/** Everything the generator produces, as plain JSON values. */
export function generateGameData() {
  const species = generateSpecies();
  const database = { species, moves: generateMoves(), abilities: generateAbilities(), items: generateItems() };
  const mapBundles = mapPlans.map(buildBundle);
  const goldenMapDescriptors = mapPlans.map((plan, i) => buildDescriptor(plan, mapBundles[i], species));
  return { database, goldenMapDescriptors, mapBundles };
}

export const generatedFileNames = {
  database: "offlineGameDatabase.json",
  goldenMapDescriptors: "goldenMapDescriptors.json",
  mapBundles: "mapBundles.json",
};

/** The text of each generated file, by key of `generateGameData`; only the small descriptor list is indented. */
export function generatedFileTexts(data = generateGameData()) {
  return Object.fromEntries(
    Object.keys(generatedFileNames).map((key) => {
      const indent = key === "goldenMapDescriptors" ? 1 : undefined;
      return [key, `${JSON.stringify(data[key], null, indent)}\n`];
    }),
  );
}

function writeGeneratedFiles() {
  const outDir = join(dirname(fileURLToPath(import.meta.url)), "..", "web", "data", "generated");
  mkdirSync(outDir, { recursive: true });
  for (const [key, body] of Object.entries(generatedFileTexts())) {
    writeFileSync(join(outDir, generatedFileNames[key]), body);
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) writeGeneratedFiles();
