import { describe, expect, it } from "vitest";
import { damageEventFixture } from "../../../tests/server/roomFixtures";
import type { BattleDamageEvent, BattleKind } from "../../protocol/battle";
import { battleState } from "../../../tests/web/support/battleFixtures";
import {
  battleKindLabel,
  battleSides,
  battleSpriteUrl,
  damageChip,
  formatElapsed,
  showsDamagePercent,
  statusChip,
} from "./battleDisplay";
import { hpBarColor } from "../../data/gameNames";

describe("statusChip", () => {
  it.each<[string, boolean, string | null, string, string, string]>([
    ["fainted wins over paralysis", true, "par", "fnt", "濒死", "close"],
    ["sleep", false, "slp", "slp", "沉睡", "clock"],
    ["poison", false, "psn", "psn", "中毒", "shunnet"],
    ["bad poison", false, "tox", "tox", "中剧毒", "shunnet"],
    ["burn", false, "brn", "brn", "灼伤", "bolt"],
    ["freeze", false, "frz", "frz", "冰冻", "shield"],
    ["paralysis", false, "par", "par", "麻痹", "bolt"],
    ["a status outside the table", false, "conf", "alive", "CONF", "info"],
    ["no status", false, null, "alive", "存活", "check"],
    ["an empty status", false, "", "alive", "存活", "check"],
  ])("%s", (_, fainted, statusCondition, code, text, icon) => {
    expect(statusChip({ fainted, statusCondition })).toMatchObject({ code, text, icon });
  });

  it("gives no chip without a summary", () => {
    expect(statusChip(null)).toBeUndefined();
  });
});

describe("showsDamagePercent", () => {
  it.each<[number, BattleKind, boolean]>([
    [0, "pvp_duel", false],
    [1, "wild", false],
    [1, "trainer", false],
    [1, "pvp_duel", true],
    [2, "wild", true],
    [7, "pvp_duel", true],
  ])("level %i in %s: %s", (level, kind, shown) => {
    expect(showsDamagePercent(level, kind)).toBe(shown);
  });
});

describe("formatElapsed", () => {
  it.each([
    [0, "00:00"],
    [65, "01:05"],
    [7509, "125:09"],
    [59.9, "00:59"],
    [-3, "00:00"],
  ])("%s s reads %s", (seconds, text) => {
    expect(formatElapsed(seconds)).toBe(text);
  });
});

describe("hpBarColor", () => {
  it.each([
    [50.5, "bg-emerald-400"],
    [50, "bg-amber-400"],
    [20.1, "bg-amber-400"],
    [20, "bg-rose-500"],
    [0, "bg-rose-500"],
  ])("%s %%", (percent, colour) => {
    expect(hpBarColor(percent)).toBe(colour);
  });
});

describe("battleSpriteUrl", () => {
  const mon = { speciesId: 25, isShiny: false };
  it.each([
    [false, true],
    [true, false],
  ])("is absent unless inside the host with a ready cache (native %s, ready %s)", (native, ready) => {
    expect(battleSpriteUrl(mon, "front", native, ready)).toBeUndefined();
  });

  it("names the orientation and shininess", () => {
    expect(battleSpriteUrl(mon, "back", true, true)).toMatch(/sprites\/battle\/25_back\.webp$/);
    expect(battleSpriteUrl({ ...mon, isShiny: true }, "front", true, true)).toMatch(/sprites\/battle\/25_front_shiny\.webp$/);
  });
});

describe("damageChip", () => {
  const hit = (side: "p1" | "p2", deltaPercent: number, seq: number): BattleDamageEvent => ({
    ...damageEventFixture(),
    side,
    deltaPercent,
    seq,
  }) as BattleDamageEvent;

  it.each<[number, string, string]>([
    [0, "0.0%", "jade"],
    [-12.34, "-12.3%", "rose"],
    [7.26, "+7.3%", "jade"],
  ])("delta %s reads %s in %s", (delta, text, tone) => {
    expect(damageChip([hit("p1", delta, 0)], "p1")).toEqual({ text, tone });
  });

  it("takes the last hit of the side", () => {
    const events = [hit("p2", -10, 0), hit("p1", -30, 1), hit("p2", -20, 2), hit("p1", 5, 3)];
    expect(damageChip(events, "p2")?.text).toBe("-20.0%");
    expect(damageChip(events, "p1")?.text).toBe("+5.0%");
    expect(damageChip([hit("p2", -10, 0)], "p1")).toBeUndefined();
  });
});

describe("battleSides", () => {
  it("puts p2 on the own side for role p2 and p1 for the other roles", () => {
    const state = battleState({ p1Name: "甲", p2Name: "乙", p1RemainingCount: 1, p2RemainingCount: 0, p2TotalCount: 3 });
    expect(battleSides({ ...state, role: "p2" }).own).toMatchObject({ side: "p2", name: "乙", remaining: 0, total: 3 });
    expect(battleSides({ ...state, role: "p2" }).foe).toMatchObject({ side: "p1", name: "甲" });
    expect(battleSides({ ...state, role: "spectator" }).own).toMatchObject({ side: "p1", name: "甲" });
  });
});

describe("battleKindLabel", () => {
  it.each<[BattleKind, "flat_50" | "unscaled" | undefined, string, string]>([
    ["wild", undefined, "encounter", "野生草丛遭遇"],
    ["trainer", undefined, "trophy", "velmora训练家对战"],
    ["pvp_duel", "unscaled", "pvp", "1v1 玩家实时切磋 (真实等级)"],
    ["pvp_duel", "flat_50", "pvp", "1v1 玩家实时切磋 (平级 Lv.50)"],
    ["pvp_duel", undefined, "pvp", "1v1 玩家实时切磋 (平级 Lv.50)"],
  ])("%s %s", (kind, levelMode, icon, text) => {
    expect(battleKindLabel(kind, levelMode)).toEqual({ icon, text });
  });
});
