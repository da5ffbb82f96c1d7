import { describe, expect, it } from "vitest";
import { bubbleText, playerLabel } from "./playerLabels";

describe("playerLabel", () => {
  it.each([
    ["none", true, "凯什", "#fde047"],
    ["none", false, "凯什", "#e2e8f0"],
    ["pvp", true, "[对战] 凯什", "#fda4af"],
    ["pve", false, "[对战] 凯什", "#fda4af"],
  ])("in battle mode %s (local %s) reads %s in %s", (battleMode, local, text, color) => {
    expect(playerLabel({ name: "凯什", battleMode }, local)).toEqual({ text, color });
  });
});

describe("bubbleText", () => {
  it.each([
    ["a".repeat(26), "a".repeat(26)],
    ["a".repeat(27), `${"a".repeat(26)}…`],
    ["😀".repeat(27), `${"😀".repeat(26)}…`],
    ["你好", "你好"],
    ["", ""],
  ])("%s is shown as %s", (text, shown) => {
    expect(bubbleText(text)).toBe(shown);
  });
});
