/** The creature index (progress and species pages) and the trainer card. */
import { z } from "zod";
import { AvatarPreset } from "./enums";
import { int, num, onFirstUse, record, text, uuid, type RecordOf } from "./receipt";
import { levelRule, shinyCounterSchema, speciesIdRule, StartingRegion } from "./account";
import { monsterStatsSchema, moveIdRule } from "./rpg";

const highestSpeciesId = 649;

// ---------------------------------------------------------------- creature index

export const varndexEntrySchema = onFirstUse(() => record({
  speciesId: speciesIdRule,
  seenAtIso: text(),
  caughtAtIso: text().nullable(),
  seenCount: int({ min: 1 }),
  caughtCount: int({ min: 0 }),
  caughtShiny: z.boolean(),
}));
export type VarndexEntry = RecordOf<typeof varndexEntrySchema>;

export const varndexProgressSchema = onFirstUse(() => record({
  characterId: uuid(),
  maxSpeciesId: int({ min: 1 }).default(highestSpeciesId),
  seenTotal: int({ min: 0 }),
  caughtTotal: int({ min: 0 }),
  shinyTotal: int({ min: 0 }),
  /** only species seen at least once */
  entries: z.array(varndexEntrySchema),
}));
export type VarndexProgress = RecordOf<typeof varndexProgressSchema>;

export const speciesEvolutionNodeSchema = onFirstUse(() => record({
  speciesId: speciesIdRule,
  nameZh: text(),
  nameEn: text(),
  /** position in the chain */
  stage: int({ min: 0, max: 2 }),
  types: z.array(text()),
}));
export type SpeciesEvolutionNode = RecordOf<typeof speciesEvolutionNodeSchema>;

export const speciesEvolutionEdgeSchema = onFirstUse(() => record({
  fromSpeciesId: speciesIdRule,
  toSpeciesId: speciesIdRule,
  fromNameZh: text(),
  toNameZh: text(),
  conditionZh: text(),
}));
export type SpeciesEvolutionEdge = RecordOf<typeof speciesEvolutionEdgeSchema>;

export const speciesAbilitySchema = onFirstUse(() => record({
  nameEn: text(),
  nameZh: text(),
  isHidden: z.boolean(),
}));
export type SpeciesAbility = RecordOf<typeof speciesAbilitySchema>;

export const speciesHabitatSchema = onFirstUse(() => record({
  mapId: text(),
  mapNameZh: text(),
  minLevel: levelRule,
  maxLevel: levelRule,
  ratePercent: num({ min: 0, max: 100 }),
}));
export type SpeciesHabitat = RecordOf<typeof speciesHabitatSchema>;

export const speciesLevelUpMoveSchema = onFirstUse(() => record({
  moveId: moveIdRule,
  moveNameZh: text(),
  moveNameEn: text(),
  moveType: text(),
  learnLevel: levelRule,
}));
export type SpeciesLevelUpMove = RecordOf<typeof speciesLevelUpMoveSchema>;

/** One species' full page. */
export const speciesDetailSchema = onFirstUse(() => record({
  speciesId: speciesIdRule,
  identifier: text(),
  nameZh: text(),
  nameEn: text(),
  genusZh: text(),
  generation: int({ min: 1, max: 5 }),
  types: z.array(text()).min(1).max(2),
  baseStats: monsterStatsSchema,
  baseStatTotal: int({ min: 1 }),
  abilities: z.array(speciesAbilitySchema),
  eggGroups: z.array(text()),
  /** -1 genderless, otherwise the female share in eighths */
  genderRate: int({ min: -1, max: 8 }),
  captureRate: int({ min: 1, max: 255 }),
  heightM: num({ min: 0 }),
  weightKg: num({ min: 0 }),
  growthRateId: int({ min: 1 }),
  baseExpYield: int({ min: 0 }),
  evYield: monsterStatsSchema,
  isLegendary: z.boolean(),
  isMythical: z.boolean(),
  /** a ground follower sprite exists (species 1 to 493) */
  hasMrtlFollowerSprite: z.boolean(),
  evolutionNodes: z.array(speciesEvolutionNodeSchema),
  evolutionEdges: z.array(speciesEvolutionEdgeSchema),
  wildHabitats: z.array(speciesHabitatSchema),
  levelUpMoves: z.array(speciesLevelUpMoveSchema),
}));
export type SpeciesDetail = RecordOf<typeof speciesDetailSchema>;

// ---------------------------------------------------------------- trainer card

export const trainerBadgeSchema = onFirstUse(() => record({
  index: int({ min: 1, max: 8 }),
  /** as in the RPG state's badges */
  flagKey: text(),
  nameZh: text(),
  nameEn: text(),
  gymCityZh: text(),
  leaderZh: text(),
  /** its gym can be challenged in the current phase */
  availableNow: z.boolean(),
  earned: z.boolean(),
  earnedAtIso: text().nullable(),
}));
export type TrainerBadge = RecordOf<typeof trainerBadgeSchema>;

const trainerCounter = int({ min: 0 });

export const trainerCardSchema = onFirstUse(() => record({
  characterId: uuid(),
  trainerCode: text({ min: 4 }),
  characterName: text(),
  avatarPreset: AvatarPreset.schema,
  rivalName: text(),
  startingRegion: StartingRegion.schema,
  createdAtIso: text(),
  playTimeSeconds: trainerCounter,
  gold: trainerCounter,
  motto: text({ max: 120 }),
  favoriteSpeciesId: speciesIdRule.nullable(),
  pvpWins: trainerCounter,
  pvpLosses: trainerCounter,
  trainersDefeated: trainerCounter,
  varnokCaughtTotal: trainerCounter,
  varnokEvolvedTotal: trainerCounter,
  varndexSeenCount: trainerCounter,
  varndexCaughtCount: trainerCounter,
  varndexMaxSpecies: int({ min: 1 }).default(highestSpeciesId),
  shinyCounter: shinyCounterSchema,
  badges: z.array(trainerBadgeSchema),
}));
export type TrainerCard = RecordOf<typeof trainerCardSchema>;

/** Either key may be left out; a null favourite clears it. */
export const trainerCardUpdateRequestSchema = onFirstUse(() => record({
  motto: text({ trim: true, max: 120, messages: { max: "个性签名最多 120 字" } }).optional(),
  favoriteSpeciesId: speciesIdRule.nullable().optional(),
}));
export type TrainerCardUpdateRequest = z.input<typeof trainerCardUpdateRequestSchema>;
