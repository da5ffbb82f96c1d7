import { describe, expect, it } from "vitest";
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import {
  chartTypeNames,
  moveEffectiveness,
  typeBorderClasses,
  typeChart,
  typeLabels,
  type MoveEffectivenessInput,
} from "./typeChart";

// The chart as a grid, attacking type by row, defending by column, both in id order: h = ½.
const grid = [
  "11111h10h11111111",
  "21hh12h021111h212",
  "12111h21h112h1111",
  "111hhh1h011211111",
  "110212h1221h21111",
  "1h21h121h21111211",
  "1hhh111hhh1212112",
  "01111112h1111211h",
  "11111211hhh1h1211",
  "11111h212hh2112h1",
  "1111221112hh111h1",
  "11hh22h1hh2h111h1",
  "11210111112hh11h1",
  "12121111h1111h110",
  "11212111hhh211h21",
  "11111111h11111121",
  "1h111112h1111211h",
];

const cellValue = (cell: string): number => (cell === "h" ? 0.5 : Number(cell));

describe("typeChart", () => {
  it("labels the 17 types in id order and nothing outside 1 to 17", () => {
    expect(chartTypeNames).toHaveLength(17);
    expect(typeLabels.get(1)).toEqual({ en: "Normal", zh: "一般" });
    expect(typeLabels.get(14)).toEqual({ en: "Psychic", zh: "超能力" });
    expect(typeLabels.get(17)).toEqual({ en: "Dark", zh: "恶" });
    for (const id of [0, 18, -1]) {
      expect(typeLabels.has(id)).toBe(false);
      expect(typeBorderClasses.has(id)).toBe(false);
    }
    expect(typeBorderClasses.size).toBe(17);
  });

  it("has 46 doubles, 57 halves and 7 immunities", () => {
    const counts = new Map<number, number>();
    for (const attacking of chartTypeNames) {
      for (const defending of chartTypeNames) {
        const value = typeChart(attacking, defending);
        counts.set(value, (counts.get(value) ?? 0) + 1);
      }
    }
    expect(counts.get(2)).toBe(46);
    expect(counts.get(0.5)).toBe(57);
    expect(counts.get(0)).toBe(7);
    expect(counts.get(1)).toBe(289 - 110);
  });

  it("matches the chart cell by cell", () => {
    chartTypeNames.forEach((attacking, row) => {
      const cells = grid[row] ?? "";
      expect(cells).toHaveLength(17);
      chartTypeNames.forEach((defending, column) => {
        expect([attacking, defending, typeChart(attacking, defending)]).toEqual([
          attacking,
          defending,
          cellValue(cells[column] ?? ""),
        ]);
      });
    });
  });
});

describe("moveEffectiveness", () => {
  const physical = (moveTypeId: number, defenderTypes: string[]): MoveEffectivenessInput => ({
    moveTypeId,
    damageClass: "physical",
    defenderTypes,
  });

  it.each<[string, MoveEffectivenessInput, number, string, string, string]>([
    ["fire on grass/steel", physical(10, ["Grass", "Steel"]), 4, "4×", "效果绝佳", "super"],
    ["electric on ground/flying", physical(13, ["Ground", "Flying"]), 0, "0×", "没有效果", "immune"],
    ["normal on rock/steel", physical(1, ["Rock", "Steel"]), 0.25, "¼×", "效果不好", "resist"],
    ["water on water twice", physical(11, ["Water", "Water"]), 0.5, "½×", "效果不好", "resist"],
    ["fighting on an unknown type", physical(2, ["Fairy"]), 1, "1×", "有效果", "neutral"],
    ["fighting on a lower-case name", physical(2, ["normal"]), 1, "1×", "有效果", "neutral"],
    ["special ghost on psychic", { moveTypeId: 8, damageClass: "special", defenderTypes: ["Psychic"] }, 2, "2×", "效果绝佳", "super"],
    ["three types above 4", physical(12, ["Water", "Ground", "Rock"]), 4, "4×", "效果绝佳", "super"],
    ["three types below a quarter", physical(10, ["Fire", "Water", "Rock"]), 0.25, "¼×", "效果不好", "resist"],
    ["an empty entry is skipped", physical(10, ["", "Grass"]), 2, "2×", "效果绝佳", "super"],
  ])("%s", (_, input, multiplier, badgeLabel, zhHint, tone) => {
    expect(moveEffectiveness(input)).toEqual({ multiplier, badgeLabel, zhHint, tone });
  });

  it.each<[string, MoveEffectivenessInput]>([
    ["a status move", { moveTypeId: 10, damageClass: "status", defenderTypes: ["Grass"] }],
    ["type 18", physical(18, ["Grass"])],
    ["type 0", physical(0, ["Grass"])],
    ["no defender types", physical(10, [])],
  ])("shows no badge for %s", (_, input) => {
    expect(moveEffectiveness(input)).toBeUndefined();
  });

  it("shows no badge for the embedded moves of type 18", () => {
    const outside = Object.values(offlineGameDatabase.moves).filter((move) => !typeLabels.has(move.typeId));
    expect(outside.map((move) => [move.id, move.typeId])).toEqual([
      [186, 18],
      [204, 18],
      [236, 18],
    ]);
    for (const move of outside) {
      expect(moveEffectiveness({ moveTypeId: move.typeId, damageClass: move.damageClass, defenderTypes: ["Grass"] })).toBeUndefined();
    }
  });
});
