import { describe, expect, it } from "vitest";
import type { VarndexEntry } from "../../protocol/progress";
import {
  baseStatBarPercent,
  entriesBySpecies,
  entryStatus,
  filterIndexSpecies,
  formatEvYield,
  formatGenderRatio,
  growthRateLabel,
  indexSpecies,
  type IndexQuery,
} from "./creatureIndex";

const entry = (speciesId: number, caughtAtIso: string | null, caughtShiny = false): VarndexEntry => ({
  speciesId,
  seenAtIso: "2025-01-02T03:04:05Z",
  caughtAtIso,
  seenCount: 1,
  caughtCount: caughtAtIso === null ? 0 : 1,
  caughtShiny,
});

describe("formatGenderRatio", () => {
  it.each([
    [-1, "无性别"],
    [0, "♂ 100% / ♀ 0%"],
    [1, "♂ 87.5% / ♀ 12.5%"],
    [3, "♂ 62.5% / ♀ 37.5%"],
    [4, "♂ 50% / ♀ 50%"],
    [7, "♂ 12.5% / ♀ 87.5%"],
    [8, "♂ 0% / ♀ 100%"],
  ])("rate %i reads %s", (rate, text) => {
    expect(formatGenderRatio(rate)).toBe(text);
  });
});

describe("growthRateLabel", () => {
  it.each([
    [1, "慢速 (125万)"],
    [2, "中速 (100万)"],
    [3, "快速 (80万)"],
    [4, "中慢 (105万)"],
    [5, "波动 (60万)"],
    [6, "较慢 (164万)"],
    [7, "曲线 #7"],
    [0, "曲线 #0"],
  ])("id %i reads %s", (id, label) => {
    expect(growthRateLabel(id)).toBe(label);
  });
});

describe("base-stat bars", () => {
  it.each([
    [255, 100],
    [200, 100],
    [100, 50],
    [1, 1],
    [0, 0],
  ])("%i draws %i%%", (value, percent) => {
    expect(baseStatBarPercent(value)).toBe(percent);
  });

  it("lists the yielded stats by label, or 无", () => {
    expect(formatEvYield({ hp: 1, atk: 0, def: 0, spa: 0, spd: 0, spe: 2 })).toBe("HP+1 速度+2");
    expect(formatEvYield({ hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 0 })).toBe("无");
  });
});

describe("the species list", () => {
  const entries = entriesBySpecies({
    characterId: "7d9e8f10-2a3b-4c5d-8e6f-0a1b2c3d4e5f",
    maxSpeciesId: 649,
    seenTotal: 3,
    caughtTotal: 2,
    shinyTotal: 1,
    entries: [entry(4, "2025-01-02T03:04:05Z"), entry(16, null), entry(25, "2025-01-02T03:04:05Z", true)],
  });
  const ids = (query: Partial<IndexQuery>) =>
    filterIndexSpecies(indexSpecies, entries, { search: "", filter: "all", generation: 0, ...query }).map((row) => row.id);

  it("holds every embedded species in id order", () => {
    expect(indexSpecies).toHaveLength(649);
    expect(indexSpecies.every((row, index) => row.id === index + 1)).toBe(true);
  });

  it("filters by generation: 151 in the first, 649 in all", () => {
    expect(ids({ generation: 1 })).toHaveLength(151);
    expect(ids({ generation: 5 })).toHaveLength(156);
    expect(ids({})).toHaveLength(649);
  });

  it("filters by progress", () => {
    expect(ids({ filter: "caught" })).toEqual([4, 25]);
    expect(ids({ filter: "seen" })).toEqual([16]);
    expect(ids({ filter: "unseen" })).toHaveLength(646);
    expect(ids({ filter: "unseen" })).not.toContain(16);
  });

  it("searches the id text and both names in any case", () => {
    const byId = ids({ search: " 25 " });
    expect(byId.slice(0, 4)).toEqual([25, 125, 225, 250]);
    expect(byId).toContain(259);
    expect(byId).not.toContain(52);
    const zibbet = indexSpecies[24]!;
    expect(ids({ search: zibbet.names.en.toUpperCase() })).toContain(25);
    expect(ids({ search: zibbet.names["zh-Hans"] })).toContain(25);
    expect(ids({ search: "no such species" })).toEqual([]);
  });

  it("combines search, filter and generation", () => {
    expect(ids({ search: "25", filter: "caught", generation: 1 })).toEqual([25]);
  });

  it.each([
    [entry(4, "2025-01-02T03:04:05Z"), "已捕获"],
    [entry(16, null), "已遇"],
    [entry(16, ""), "已遇"],
    [undefined, "未发现"],
  ])("status of %o is %s", (value, status) => {
    expect(entryStatus(value)).toBe(status);
  });
});
