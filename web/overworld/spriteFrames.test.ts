import { describe, expect, it } from "vitest";
import {
  followerSheetLayout,
  followerSheetPath,
  playerSheetSlug,
  selectFollowerFrame,
  selectTrainerFrame,
  trainerSheetLayout,
  trainerSheetPath,
} from "./spriteFrames";

describe("sheet layouts", () => {
  it.each([
    ["player_kesh", 144, 32, 16],
    ["varn_sphere", 24, 24, 24],
    ["youngster", 36, 32, 18],
    ["youngster", 40, 32, 16],
    ["youngster", 10, 10, 10],
    ["varn_sphere", 32, 32, 16],
  ])("%s of %i × %i is cut into frames %i wide", (slug, width, height, frameWidth) => {
    expect(trainerSheetLayout(slug, width, height)).toEqual({ frameWidth, frameHeight: height });
  });

  it.each([
    [256, 32, 32, 8],
    [192, 32, 32, 6],
    [20, 32, 20, 1],
    [0, 32, 0, 1],
  ])("a follower sheet of %i × %i has frames %i wide, %i of them", (width, height, frameWidth, frameCount) => {
    expect(followerSheetLayout(width, height)).toEqual({ frameWidth, frameHeight: height, frameCount });
  });

  it("names the cache files and the player sheet of each avatar", () => {
    expect(trainerSheetPath("boy")).toBe("sprites/overworld/velmora/boy.webp");
    expect(trainerSheetPath("varn_sphere")).toBe("icons/items/varn_sphere.webp");
    expect(trainerSheetPath("../../x?y#z")).toBe("sprites/overworld/velmora/..%2F..%2Fx%3Fy%23z.webp");
    expect(followerSheetPath(25, true)).toBe("sprites/follower/25_shiny.webp");
    expect(followerSheetPath(1, false)).toBe("sprites/follower/1_normal.webp");
    expect([playerSheetSlug("ivra_female"), playerSheetSlug("kesh_male")]).toEqual(["player_lune", "player_kesh"]);
  });
});

describe("frame choice", () => {
  it.each([
    ["down", false, 0, 0, false],
    ["down", true, 2, 3, false],
    ["down", true, 1, 4, false],
    ["up", false, 5, 1, false],
    ["up", true, 0, 5, false],
    ["up", true, 3, 6, false],
    ["left", false, 0, 2, false],
    ["left", true, 4, 7, false],
    ["left", true, 1, 8, false],
    ["right", false, 0, 2, true],
    ["right", true, 0, 7, true],
    ["right", true, 1, 8, true],
    ["sideways", true, 1, 8, true],
  ])("a trainer facing %s (moving %s, phase %i) shows frame %i, mirrored %s", (facing, moving, phase, frame, flip) => {
    expect(selectTrainerFrame(facing, moving, phase)).toEqual({ frameIndex: frame, flipX: flip });
  });

  it.each([
    ["up", 8, 0, 0, false],
    ["down", 8, 1, 3, false],
    ["left", 8, 3, 5, false],
    ["right", 8, 2, 6, false],
    ["right", 6, 0, 4, true],
    ["right", 6, 1, 5, true],
    ["left", 6, 1, 5, false],
    ["up", 7, 1, 1, false],
    ["down", 4, 1, 1, false],
    ["right", 4, 3, 1, true],
    ["left", 1, 1, 0, false],
    ["right", 0, 1, 0, true],
  ])("a follower facing %s with %i frames in phase %i shows frame %i, mirrored %s", (facing, count, phase, frame, flip) => {
    expect(selectFollowerFrame(facing, count, phase)).toEqual({ frameIndex: frame, flipX: flip });
  });
});
