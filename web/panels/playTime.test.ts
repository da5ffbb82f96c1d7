import { expect, it } from "vitest";
import { formatPlayTime } from "./playTime";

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
])("%d seconds of play read %j", (seconds, text) => {
  expect(formatPlayTime(seconds)).toBe(text);
});
