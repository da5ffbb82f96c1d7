import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { validate, type Violation } from "./receipt";
import {
  authResponseSchema,
  characterListResponseSchema,
  characterNameRule,
  characterSchema,
  createCharacterRequestSchema,
  createCharacterResponseSchema,
  credentialsRequestSchema,
  deleteCharacterRequestSchema,
  deleteCharacterResponseSchema,
  leadMonsterSchema,
  passwordRule,
  usernameRule,
} from "./account";
import {
  authResponseFixture,
  characterFixture,
  characterListFixture,
  deleteCharacterFixture,
  ids,
} from "../../tests/server/fixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

function without<T extends object>(record: T, key: keyof T): Partial<T> {
  const copy = { ...record };
  delete copy[key];
  return copy;
}

describe("text rules", () => {
  it.each([
    [usernameRule, "  ab  ", "用户名至少 3 个字符"],
    [usernameRule, "a".repeat(25), "用户名最多 24 个字符"],
    [usernameRule, "kesh-01", "用户名仅允许英文字母、数字与下划线"],
    [usernameRule, "凯什什", "用户名仅允许英文字母、数字与下划线"],
    [passwordRule, "1234567", "密码长度至少 8 位"],
    [passwordRule, "x".repeat(129), "密码长度最多 128 位"],
    [characterNameRule, " 林 ", "角色昵称至少 2 个字符"],
    [characterNameRule, "a".repeat(17), "角色昵称最多 16 个字符"],
    [characterNameRule, "林间!", "角色昵称仅允许中英文、数字、下划线或连字符"],
    [characterNameRule, "林 间", "角色昵称仅允许中英文、数字、下划线或连字符"],
  ])("%#: %j fails with its message", (rule, value, message) => {
    expect(firstViolation(rule, value)?.message).toBe(message);
  });

  it.each([
    [usernameRule, " kesh_01 ", "kesh_01"],
    [usernameRule, "a".repeat(24), "a".repeat(24)],
    [passwordRule, "        ", "        "],
    [passwordRule, " pass word ", " pass word "],
    // four astral characters are eight UTF-16 code units
    [passwordRule, "😀😀😀😀", "😀😀😀😀"],
    [characterNameRule, "林间_42", "林间_42"],
    [characterNameRule, " Émile-3 ", "Émile-3"],
  ])("%#: %j passes as %j", (rule, value, kept) => {
    expect(validate(rule, value)).toEqual({ ok: true, value: kept });
  });
});

describe("request bodies", () => {
  it("reports credential violations in field order", () => {
    const result = validate(credentialsRequestSchema, { username: "a", password: "x" });
    expect(result.ok ? [] : result.violations.map((violation) => violation.message)).toEqual([
      "用户名至少 3 个字符",
      "密码长度至少 8 位",
    ]);
  });

  it("fills the rival name and starting region of a new character", () => {
    expect(validate(createCharacterRequestSchema, { name: "林间", avatarPreset: "ivra_female" })).toEqual({
      ok: true,
      value: { name: "林间", avatarPreset: "ivra_female", rivalName: "tarek", startingRegion: "velmora" },
    });
  });

  it.each([
    [{ rivalName: "  " }, "宿敌名称至少 1 个字符"],
    [{ rivalName: "r".repeat(17) }, "宿敌名称最多 16 个字符"],
    [{ rivalName: "ta rek" }, "宿敌名称仅允许中英文、数字、下划线或连字符"],
    [{ rivalName: null }, undefined],
    [{ startingRegion: "elsewhere" }, undefined],
    [{ avatarPreset: "kesh_female" }, undefined],
  ])("refuses a new character with %j", (change, message) => {
    const violation = firstViolation(createCharacterRequestSchema, { name: "林间", avatarPreset: "kesh_male", ...change });
    expect(violation).toBeDefined();
    if (message) expect(violation?.message).toBe(message);
  });

  it("checks the typed-again name of a deletion like a character name", () => {
    expect(firstViolation(deleteCharacterRequestSchema, { confirmName: "x" })?.message).toBe("角色昵称至少 2 个字符");
    expect(validate(deleteCharacterRequestSchema, { confirmName: " 凯什_01 " })).toEqual({
      ok: true,
      value: { confirmName: "凯什_01" },
    });
  });
});

describe("Character", () => {
  it("accepts the fixture and drops keys it does not define", () => {
    const result = validate(characterSchema, { ...characterFixture(), guildTag: "MS" });
    expect(result).toEqual({ ok: true, value: characterFixture() });
  });

  it("requires the lead key but accepts null", () => {
    expect(firstViolation(characterSchema, without(characterFixture(), "leadVarnok"))?.path).toBe("leadVarnok");
    expect(validate(characterSchema, { ...characterFixture(), leadVarnok: null }).ok).toBe(true);
  });

  it("fills absent counters and texts with their defaults", () => {
    const bare = characterFixture() as Partial<ReturnType<typeof characterFixture>>;
    for (const key of ["rivalName", "startingRegion", "playTimeSeconds", "badgeCount", "varndexSeenCount", "varndexCaughtCount"] as const) {
      delete bare[key];
    }
    expect(validate(characterSchema, bare)).toEqual({
      ok: true,
      value: {
        ...characterFixture(),
        rivalName: "tarek",
        startingRegion: "velmora",
        playTimeSeconds: 0,
        badgeCount: 0,
        varndexSeenCount: 0,
        varndexCaughtCount: 0,
      },
    });
  });

  it.each([
    ["a null in place of a default", { playTimeSeconds: null }, "playTimeSeconds"],
    ["slot 4", { slotIndex: 4 }, "slotIndex"],
    ["a fractional position", { x: 2.5 }, "x"],
    ["a negative position", { y: -1 }, "y"],
    ["an unknown map", { mapId: "MAP_NOWHERE" }, "mapId"],
    ["a gold beyond 2^53 - 1", { gold: 2 ** 53 }, "gold"],
    ["a bad account id", { accountId: "not-a-uuid" }, "accountId"],
    ["a lead of species 650", { leadVarnok: { ...characterFixture().leadVarnok, speciesId: 650 } }, "leadVarnok.speciesId"],
    ["a lead of level 101", { leadVarnok: { ...characterFixture().leadVarnok, level: 101 } }, "leadVarnok.level"],
    ["a missing shiny counter field", { shinyCounter: { totalWildEncounters: 1, encountersSinceLastShiny: 1 } }, "shinyCounter.totalShinyEncounters"],
  ])("refuses %s", (_, change, path) => {
    expect(firstViolation(characterSchema, { ...characterFixture(), ...change })?.path).toBe(path);
  });

  it("validates a lead monster on its own", () => {
    expect(validate(leadMonsterSchema, { id: ids.lead, speciesId: 649, level: 100, gender: "genderless", isShiny: true }).ok).toBe(true);
  });
});

describe("answers", () => {
  it("accepts the fixture answers", () => {
    expect(validate(authResponseSchema, authResponseFixture())).toEqual({ ok: true, value: authResponseFixture() });
    expect(validate(characterListResponseSchema, characterListFixture()).ok).toBe(true);
    expect(validate(createCharacterResponseSchema, { character: characterFixture() }).ok).toBe(true);
    expect(validate(deleteCharacterResponseSchema, deleteCharacterFixture()).ok).toBe(true);
  });

  it("refuses an account with four characters", () => {
    const four = [1, 2, 3, 4].map(() => characterFixture());
    expect(firstViolation(authResponseSchema, { ...authResponseFixture(), characters: four })?.path).toBe("characters");
    expect(firstViolation(deleteCharacterResponseSchema, { ...deleteCharacterFixture(), remainingCharacters: four })?.path).toBe(
      "remainingCharacters",
    );
  });

  it.each([
    [{ accessToken: "" }, "accessToken"],
    [{ expiresInSeconds: 0 }, "expiresInSeconds"],
    [{ account: { ...authResponseFixture().account, role: "admin" } }, "account.role"],
  ])("refuses an auth answer with %j", (change, path) => {
    expect(firstViolation(authResponseSchema, { ...authResponseFixture(), ...change })?.path).toBe(path);
  });

  it("requires the active character key, which may be null or an id", () => {
    expect(firstViolation(characterListResponseSchema, without(characterListFixture(), "activeCharacterId"))?.path).toBe(
      "activeCharacterId",
    );
    expect(validate(characterListResponseSchema, { ...characterListFixture(), activeCharacterId: ids.character }).ok).toBe(true);
  });
});
