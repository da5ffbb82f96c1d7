/** Registration, login and the character records of the game server's HTTP interface. */
import { z } from "zod";
import { defaultRivalName, startingRegions } from "./constants";
import { AccountRole, AvatarPreset, Direction, Gender, MapId } from "./enums";
import { enumeration, int, onFirstUse, record, text, uuid, type RecordOf } from "./receipt";

/** Letters and digits of any script, underscore and hyphen. */
const namePattern = /[\p{L}\p{Nd}_-]+/u;

export const usernameRule = text({
  trim: true,
  min: 3,
  max: 24,
  pattern: /[A-Za-z0-9_]+/,
  messages: {
    min: "用户名至少 3 个字符",
    max: "用户名最多 24 个字符",
    pattern: "用户名仅允许英文字母、数字与下划线",
  },
});

/** Passwords are taken as typed: blanks count. */
export const passwordRule = text({
  min: 8,
  max: 128,
  messages: { min: "密码长度至少 8 位", max: "密码长度最多 128 位" },
});

export const characterNameRule = text({
  trim: true,
  min: 2,
  max: 16,
  pattern: namePattern,
  messages: {
    min: "角色昵称至少 2 个字符",
    max: "角色昵称最多 16 个字符",
    pattern: "角色昵称仅允许中英文、数字、下划线或连字符",
  },
});

const rivalNameRule = text({
  trim: true,
  min: 1,
  max: 16,
  pattern: namePattern,
  messages: {
    min: "宿敌名称至少 1 个字符",
    max: "宿敌名称最多 16 个字符",
    pattern: "宿敌名称仅允许中英文、数字、下划线或连字符",
  },
});

export const StartingRegion = enumeration(startingRegions);

// ---------------------------------------------------------------- request bodies

/** Body of both register and login. */
export const credentialsRequestSchema = onFirstUse(() => record({ username: usernameRule, password: passwordRule }));
export type CredentialsRequest = z.input<typeof credentialsRequestSchema>;

export const createCharacterRequestSchema = onFirstUse(() => record({
  name: characterNameRule,
  avatarPreset: AvatarPreset.schema,
  rivalName: rivalNameRule.default(defaultRivalName),
  startingRegion: StartingRegion.schema.default(startingRegions[0]),
}));
export type CreateCharacterRequest = z.input<typeof createCharacterRequestSchema>;

/** The character's name typed again, sent as the body of the DELETE. */
export const deleteCharacterRequestSchema = onFirstUse(() => record({ confirmName: characterNameRule }));
export type DeleteCharacterRequest = z.input<typeof deleteCharacterRequestSchema>;

// ---------------------------------------------------------------- answers

export const accountSchema = onFirstUse(() => record({
  id: uuid(),
  username: text(),
  role: AccountRole.schema,
  createdAt: text(),
}));
export type Account = RecordOf<typeof accountSchema>;

export const shinyCounterSchema = onFirstUse(() => record({
  totalWildEncounters: int({ min: 0 }),
  encountersSinceLastShiny: int({ min: 0 }),
  totalShinyEncounters: int({ min: 0 }),
}));
export type ShinyCounter = RecordOf<typeof shinyCounterSchema>;

export const speciesIdRule = int({ min: 1, max: 649 });
export const levelRule = int({ min: 1, max: 100 });

export const leadMonsterSchema = onFirstUse(() => record({
  id: uuid(),
  speciesId: speciesIdRule,
  level: levelRule,
  gender: Gender.schema,
  isShiny: z.boolean(),
}));
export type LeadMonster = RecordOf<typeof leadMonsterSchema>;

export const characterSchema = onFirstUse(() => record({
  id: uuid(),
  accountId: uuid(),
  slotIndex: int({ min: 1, max: 3 }),
  name: text(),
  avatarPreset: AvatarPreset.schema,
  mapId: MapId.schema,
  x: int({ min: 0 }),
  y: int({ min: 0 }),
  facing: Direction.schema,
  respawnMapId: MapId.schema,
  respawnX: int({ min: 0 }),
  respawnY: int({ min: 0 }),
  gold: int({ min: 0 }),
  rivalName: text().default(defaultRivalName),
  startingRegion: StartingRegion.schema.default(startingRegions[0]),
  playTimeSeconds: int({ min: 0 }).default(0),
  badgeCount: int({ min: 0 }).default(0),
  varndexSeenCount: int({ min: 0 }).default(0),
  varndexCaughtCount: int({ min: 0 }).default(0),
  shinyCounter: shinyCounterSchema,
  leadVarnok: leadMonsterSchema.nullable(),
  createdAt: text(),
}));
export type Character = RecordOf<typeof characterSchema>;

/** An account holds at most three characters. */
const characterList = z.array(characterSchema).max(3);

export const authResponseSchema = onFirstUse(() => record({
  accessToken: text({ min: 1 }),
  expiresInSeconds: int({ min: 1 }),
  account: accountSchema,
  characters: characterList,
}));
export type AuthResponse = RecordOf<typeof authResponseSchema>;

export const characterListResponseSchema = onFirstUse(() => record({
  account: accountSchema,
  characters: characterList,
  activeCharacterId: uuid().nullable(),
}));
export type CharacterListResponse = RecordOf<typeof characterListResponseSchema>;

export const createCharacterResponseSchema = onFirstUse(() => record({ character: characterSchema }));
export type CreateCharacterResponse = RecordOf<typeof createCharacterResponseSchema>;

export const deleteCharacterResponseSchema = onFirstUse(() => record({
  deletedCharacterId: uuid(),
  remainingCharacters: characterList,
}));
export type DeleteCharacterResponse = RecordOf<typeof deleteCharacterResponseSchema>;
