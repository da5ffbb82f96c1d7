import { describe, expect, it } from "vitest";
import { formatPlayTime, readFavoriteDraft } from "./trainerCard";

describe("formatPlayTime", () => {
  it.each([
    [0, "0 秒"],
    [59.9, "59 秒"],
    [60, "1 分 0 秒"],
    [61, "1 分 1 秒"],
    [3599, "59 分 59 秒"],
    [3600, "1 小时 0 分"],
    [3661, "1 小时 1 分"],
    [90061, "25 小时 1 分"],
    [-5, "0 秒"],
    [Number.NaN, "0 秒"],
  ])("%d seconds read %s", (seconds, text) => {
    expect(formatPlayTime(seconds)).toBe(text);
  });
});

describe("readFavoriteDraft", () => {
  it.each<[string, number | null | undefined]>([
    ["", null],
    ["   ", null],
    ["25", 25],
    [" 649 ", 649],
    ["1", 1],
    ["0", undefined],
    ["650", undefined],
    ["12.5", undefined],
    ["1e3", undefined],
    ["-3", undefined],
    ["0x19", undefined],
    ["二十五", undefined],
  ])("%j gives %s", (draft, favorite) => {
    expect(readFavoriteDraft(draft)).toBe(favorite);
  });
});
