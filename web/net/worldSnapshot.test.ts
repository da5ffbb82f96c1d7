import { describe, expect, it } from "vitest";
import type { Character } from "../protocol/account";
import { characterFixture, ids } from "../../tests/server/fixtures";
import { pickLocalPlayer, readRoomPlayers } from "./worldSnapshot";

const character = (lead: Partial<NonNullable<Character["leadVarnok"]>> | null = {}): Character => {
  const base = characterFixture() as Character;
  return { ...base, leadVarnok: lead === null ? null : { ...base.leadVarnok!, ...lead } };
};

describe("readRoomPlayers", () => {
  it("reads every entry in the map's own order, leniently and with defaults", () => {
    const players = new Map<string, unknown>([
      ["s2", { characterId: 7, name: "莉娜", avatarPreset: "ivra_female", x: 3, y: "4", facing: "left", isRunning: 1, battleMode: "pvp" }],
      ["s1", { avatarPreset: "robot", battleMode: "raid", facing: null, followerFacing: "north", leadIsShiny: "yes", gold: Number.NaN }],
      ["s3", null],
    ]);
    expect(readRoomPlayers({ players }, character(), "s1")).toEqual([
      {
        sessionId: "s2", characterId: "7", accountId: "", name: "莉娜", avatarPreset: "ivra_female", x: 3, y: 0, facing: "left",
        isRunning: true, stepSeq: 0, gold: 0, leadSpeciesId: 0, leadIsShiny: false, followerVisible: false, followerX: 0,
        followerY: 0, followerFacing: "down", battleMode: "pvp", battleRoomId: "",
      },
      expect.objectContaining({ sessionId: "s1", name: "Trainer", avatarPreset: "kesh_male", facing: "down", followerFacing: "north", leadIsShiny: true, gold: 0, battleMode: "none" }),
      expect.objectContaining({ sessionId: "s3", characterId: "", name: "Trainer" }),
    ]);
  });

  it.each([
    ["a state without players", {}, { leadVarnok: { speciesId: 4 } }, { leadSpeciesId: 4, followerVisible: true }],
    ["an empty players map", { players: new Map() }, { leadVarnok: { speciesId: 493, isShiny: true } }, { leadSpeciesId: 493, leadIsShiny: true, followerVisible: true }],
    ["a lead without a ground sprite", undefined, { leadVarnok: { speciesId: 494 } }, { leadSpeciesId: 494, followerVisible: false }],
    ["no lead at all", null, { leadVarnok: null }, { leadSpeciesId: 0, leadIsShiny: false, followerVisible: false }],
  ])("stands the character in for %s", (_name, state, change, expected) => {
    const entered = character(change.leadVarnok);
    expect(readRoomPlayers(state, entered, "own")).toEqual([
      {
        sessionId: "own", characterId: ids.character, accountId: ids.account, name: "凯什_01", avatarPreset: "kesh_male",
        x: 5, y: 7, facing: "down", isRunning: false, stepSeq: 0, gold: 3000, leadIsShiny: false, followerX: 5, followerY: 7,
        followerFacing: "down", battleMode: "none", battleRoomId: "", ...expected,
      },
    ]);
  });

  it("picks the local player by session id, else by character id, else none", () => {
    const players = readRoomPlayers({ players: new Map([["a", { characterId: ids.character }], ["b", {}]]) }, character(), "b");
    expect(pickLocalPlayer(players, "b", ids.character)?.sessionId).toBe("b");
    expect(pickLocalPlayer(players, "z", ids.character)?.sessionId).toBe("a");
    expect(pickLocalPlayer(players, "z", ids.friend)).toBeNull();
  });
});
