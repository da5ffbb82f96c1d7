import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { validate, type Violation } from "./receipt";
import { speciesDetailSchema, trainerCardSchema, trainerCardUpdateRequestSchema, varndexProgressSchema } from "./progress";
import { speciesDetailFixture, trainerCardFixture, varndexProgressFixture } from "../../tests/server/fixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

describe("creature index", () => {
  it("reads an absent species ceiling as 649", () => {
    const { maxSpeciesId: _, ...bare } = varndexProgressFixture();
    expect(validate(varndexProgressSchema, bare)).toEqual({ ok: true, value: varndexProgressFixture() });
  });

  it("refuses an entry seen zero times", () => {
    const progress = varndexProgressFixture();
    progress.entries[0]!.seenCount = 0;
    expect(firstViolation(varndexProgressSchema, progress)?.path).toBe("entries.0.seenCount");
  });

  it("accepts the species page", () => {
    expect(validate(speciesDetailSchema, speciesDetailFixture())).toEqual({ ok: true, value: speciesDetailFixture() });
    expect(validate(speciesDetailSchema, { ...speciesDetailFixture(), genderRate: -1, types: ["fire", "flying"] }).ok).toBe(true);
  });

  it.each([
    [{ types: ["fire", "flying", "dragon"] }, "types"],
    [{ types: [] }, "types"],
    [{ genderRate: 9 }, "genderRate"],
    [{ genderRate: -2 }, "genderRate"],
    [{ generation: 6 }, "generation"],
    [{ captureRate: 0 }, "captureRate"],
    [{ heightM: -0.1 }, "heightM"],
    [{ evolutionNodes: [{ speciesId: 4, nameZh: "", nameEn: "", stage: 3, types: [] }] }, "evolutionNodes.0.stage"],
    [{ wildHabitats: [{ mapId: "MAP_ROUTE1", mapNameZh: "", minLevel: 1, maxLevel: 2, ratePercent: 100.1 }] }, "wildHabitats.0.ratePercent"],
  ])("refuses a species page with %j", (change, path) => {
    expect(firstViolation(speciesDetailSchema, { ...speciesDetailFixture(), ...change })?.path).toBe(path);
  });
});

describe("trainer card", () => {
  it("reads an absent index size as 649 and takes a null favourite", () => {
    const { varndexMaxSpecies: _, ...bare } = { ...trainerCardFixture(), favoriteSpeciesId: null };
    expect(validate(trainerCardSchema, bare)).toEqual({ ok: true, value: { ...bare, varndexMaxSpecies: 649 } });
  });

  it.each([
    [{ motto: "签".repeat(121) }, "motto"],
    [{ trainerCode: "TC1" }, "trainerCode"],
    [{ startingRegion: "elsewhere" }, "startingRegion"],
    [{ badges: [{ ...trainerCardFixture().badges[0], index: 9 }] }, "badges.0.index"],
  ])("refuses a card with %j", (change, path) => {
    expect(firstViolation(trainerCardSchema, { ...trainerCardFixture(), ...change })?.path).toBe(path);
  });

  it("accepts a motto of 120 characters", () => {
    expect(validate(trainerCardSchema, { ...trainerCardFixture(), motto: "签".repeat(120) }).ok).toBe(true);
  });

  it("checks the update body: trimmed motto, optional keys, null clearing the favourite", () => {
    expect(firstViolation(trainerCardUpdateRequestSchema, { motto: "签".repeat(121) })?.message).toBe("个性签名最多 120 字");
    expect(validate(trainerCardUpdateRequestSchema, { motto: `  ${"签".repeat(120)}  ` }).ok).toBe(true);
    expect(validate(trainerCardUpdateRequestSchema, { favoriteSpeciesId: null })).toEqual({
      ok: true,
      value: { favoriteSpeciesId: null },
    });
    expect(validate(trainerCardUpdateRequestSchema, {})).toEqual({ ok: true, value: {} });
    expect(validate(trainerCardUpdateRequestSchema, { favoriteSpeciesId: 650 }).ok).toBe(false);
  });
});
