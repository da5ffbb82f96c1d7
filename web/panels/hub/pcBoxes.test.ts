import { describe, expect, it } from "vitest";
import { speciesName } from "../../data/gameNames";
import { boxed, pcState } from "../../../tests/web/support/hubFixtures";
import { boxMonsters, ivTotal, pcBoxCount, pcBoxName, pcSortCriterion, type PcView } from "./pcBoxes";

const ivs = (hp: number) => ({ hp, atk: 1, def: 1, spa: 1, spd: 1, spe: 1 });

describe("pcSortCriterion", () => {
  it.each<[PcView, string]>([
    ["slot", "level"],
    ["level", "level"],
    ["dex", "species_id"],
    ["iv_total", "iv_total"],
    ["name", "name"],
  ])("view %s persists as %s", (view, criterion) => {
    expect(pcSortCriterion(view)).toBe(criterion);
  });
});

it("ivTotal adds the six individual values", () => {
  expect(ivTotal({ ivs: { hp: 31, atk: 0, def: 15, spa: 31, spd: 2, spe: 31 } })).toBe(110);
});

describe("box count and names", () => {
  it("offers eight boxes without a PC state, else the unlocked count", () => {
    expect(pcBoxCount(null)).toBe(8);
    expect(pcBoxCount(pcState({ unlockedBoxes: 3 }))).toBe(3);
  });

  it("reads names by the box index as text, by own keys only", () => {
    const pc = pcState({ boxNames: { "0": "草系", "1": "", toString: "x" } });
    expect(pcBoxName(pc, 0)).toBe("草系");
    expect(pcBoxName(pc, 1)).toBeUndefined();
    expect(pcBoxName(pc, 2)).toBeUndefined();
    expect(pcBoxName(null, 0)).toBeUndefined();
  });
});

describe("boxMonsters", () => {
  const order = (view: PcView, monsters: ReturnType<typeof boxed>[]) =>
    boxMonsters(pcState({ varnok: monsters }), 0, view).map((monster) => monster.id.slice(-2));

  it("lists only the box's monsters", () => {
    const pc = pcState({ varnok: [boxed(1), boxed(2, { boxIndex: 1 }), boxed(3)] });
    expect(boxMonsters(pc, 1, "slot").map((monster) => monster.id)).toEqual([boxed(2).id]);
    expect(boxMonsters(pc, 9, "slot")).toEqual([]);
    expect(boxMonsters(null, 0, "slot")).toEqual([]);
  });

  it.each<[PcView, ReturnType<typeof boxed>[], string[]]>([
    ["slot", [boxed(1, { boxSlot: 4 }), boxed(2, { boxSlot: null }), boxed(3, { boxSlot: 1 })], ["02", "03", "01"]],
    // level 30 twice: species id decides
    ["level", [boxed(1, { level: 30, speciesId: 9 }), boxed(2, { level: 40 }), boxed(3, { level: 30, speciesId: 2 })], ["02", "03", "01"]],
    // the same species twice: higher level first
    ["dex", [boxed(1, { speciesId: 7, level: 5 }), boxed(2, { speciesId: 1 }), boxed(3, { speciesId: 7, level: 9 })], ["02", "03", "01"]],
    // equal sums keep the list order
    ["iv_total", [boxed(1, { ivs: ivs(10) }), boxed(2, { ivs: ivs(31) }), boxed(3, { ivs: ivs(10) })], ["02", "01", "03"]],
  ])("view %s", (view, monsters, expected) => {
    expect(order(view, monsters)).toEqual(expected);
  });

  it("orders by nickname, else the species name, with the Chinese collation", () => {
    // 德 (de, species 4) before 甲 (jia) before 乙 (yi), whatever the code points say
    expect(speciesName(4)).toBe("德佩卡");
    const names = [boxed(1, { nickname: "乙" }), boxed(2, { nickname: null, speciesId: 4 }), boxed(3, { nickname: "甲" })];
    expect(order("name", names)).toEqual(["02", "03", "01"]);
  });
});
