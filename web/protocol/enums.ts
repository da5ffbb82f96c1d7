/** Enumerations shared by several records; every value is the exact wire value, in its defined order. */
import { enumeration, type EnumValue } from "./receipt";

export const GoldenRegion = enumeration([
  "corvin_town",
  "route_1",
  "ferrow_city",
  "route_2_and_ferrow_forest",
  "grisk_city",
]);
export type GoldenRegion = EnumValue<typeof GoldenRegion>;

/** The sixteen maps of the closed route, grouped by region in region order. */
export const MapId = enumeration([
  "MAP_CORVIN_TOWN",
  "MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F",
  "MAP_CORVIN_TOWN_PLAYERS_HOUSE_2F",
  "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB",
  "MAP_ROUTE1",
  "MAP_FERROW_CITY",
  "MAP_FERROW_CITY_VARNOK_CENTER_1F",
  "MAP_FERROW_CITY_MART",
  "MAP_ROUTE2",
  "MAP_ROUTE2_FERROW_FOREST_SOUTH_ENTRANCE",
  "MAP_FERROW_FOREST",
  "MAP_ROUTE2_FERROW_FOREST_NORTH_ENTRANCE",
  "MAP_GRISK_CITY",
  "MAP_GRISK_CITY_VARNOK_CENTER_1F",
  "MAP_GRISK_CITY_MART",
  "MAP_GRISK_CITY_GYM",
]);
export type MapId = EnumValue<typeof MapId>;

export const Direction = enumeration(["up", "down", "left", "right"]);
export type Direction = EnumValue<typeof Direction>;

export const TileKind = enumeration([
  "normal",
  "tall_grass",
  "water",
  "jump_east",
  "jump_west",
  "jump_north",
  "jump_south",
  "impassable_east",
  "impassable_west",
  "impassable_north",
  "impassable_south",
  "warp",
  "counter",
  "pc",
  "mart_shelf",
  "sign",
]);
export type TileKind = EnumValue<typeof TileKind>;

/** Layer types travel as numbers. */
export const LayerType = enumeration([0, 1, 2]);
export type LayerType = EnumValue<typeof LayerType>;
export const layerTypeNames = { NORMAL: 0, COVERED: 1, SPLIT: 2 } as const satisfies Record<string, LayerType>;

export const AccountRole = enumeration(["player", "gm"]);
export type AccountRole = EnumValue<typeof AccountRole>;

export const AvatarPreset = enumeration(["kesh_male", "ivra_female"]);
export type AvatarPreset = EnumValue<typeof AvatarPreset>;

export const Gender = enumeration(["male", "female", "genderless"]);
export type Gender = EnumValue<typeof Gender>;

export const NpcRoleKind = enumeration([
  "hollin",
  "nurse_mireth",
  "mart_clerk",
  "gym_leader",
  "trainer",
  "villager",
  "item",
]);
export type NpcRoleKind = EnumValue<typeof NpcRoleKind>;
