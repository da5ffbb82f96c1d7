import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { packTable } from "../../vite.shared.mjs";
import { lazyTables, unpackTable } from "./packedTables";

const generated = JSON.parse(
  readFileSync(new URL("./generated/offlineGameDatabase.json", import.meta.url), "utf8"),
) as Record<string, Record<string, unknown>>;

const name = (zh: string, en: string) => ({ "zh-Hans": zh, en });

describe("packed game data tables", () => {
  it.each(Object.keys(generated))("give back the %s table as generated, fields and rows in order", (table) => {
    const text = JSON.stringify(packTable(table, generated[table]));
    expect(JSON.stringify(unpackTable(text))).toBe(JSON.stringify(generated[table]));
  });

  it("store a row as its values, a localized text as one value per locale", () => {
    const packed = packTable("t", { "7": { id: 7, names: name("甲", "Ka"), power: null } });
    expect(packed).toEqual({
      columns: ["id", "names", "power"],
      locales: ["zh-Hans", "en"],
      localized: ["names"],
      rows: [[7, "甲", "Ka", null]],
    });
  });

  it.each([
    ["an empty table", {}, "table t is empty"],
    ["a row keyed by another id", { "1": { id: 2 } }, "table t: row 1 has id 2"],
    ["a row with other fields", { "1": { id: 1, a: 1 }, "2": { id: 2, b: 1 } }, "table t: row 2 has other fields"],
    [
      "a localized text with other locales",
      { "1": { id: 1, names: name("甲", "Ka") }, "2": { id: 2, names: { "zh-Hans": "乙" } } },
      "table t: row 2's names has other locales",
    ],
  ])("refuse %s", (_case, table, message) => {
    expect(() => packTable("t", table)).toThrow(message);
  });

  it("are each read on first use, once", () => {
    const read = lazyTables({ good: JSON.stringify(packTable("good", { "1": { id: 1 } })), broken: "{" });
    const first = read("good");
    expect(first).toEqual({ "1": { id: 1 } });
    expect(read("good")).toBe(first);
    expect(() => read("broken")).toThrow(SyntaxError);
  });
});
