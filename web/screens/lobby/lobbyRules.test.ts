import { describe, expect, it } from "vitest";
import type { Character } from "../../protocol/account";
import { canDeleteCharacter, clampPreferredChannel, deletionConfirmed, freeCharacterSlots } from "./lobbyRules";

const character = (id: string, name = "凯什_01") => ({ id, name }) as Character;

describe("lobby rules", () => {
  it.each([
    ["", 1],
    ["0", 1],
    ["abc", 1],
    ["-4", 1],
    ["1", 1],
    ["42", 42],
    ["99", 99],
    ["150", 99],
    ["7.8", 7],
  ])("the preferred channel typed as %j is %i", (typed, channel) => {
    expect(clampPreferredChannel(typed)).toBe(channel);
  });

  it.each([
    ["凯什_01", true],
    ["  凯什_01 ", true],
    ["凯什_0", false],
    ["凯什_011", false],
    ["", false],
  ])("the confirmation %j confirms: %s", (typed, confirmed) => {
    expect(deletionConfirmed(typed, character("a"))).toBe(confirmed);
  });

  it("the active character and any character during an entry cannot be deleted", () => {
    expect(canDeleteCharacter(character("a"), "b", false)).toBe(true);
    expect(canDeleteCharacter(character("a"), null, false)).toBe(true);
    expect(canDeleteCharacter(character("a"), "a", false)).toBe(false);
    expect(canDeleteCharacter(character("a"), null, true)).toBe(false);
  });

  it("an account has three slots", () => {
    expect([0, 1, 3].map((n) => freeCharacterSlots(Array.from({ length: n }, (_, i) => character(String(i)))))).toEqual([3, 2, 0]);
  });
});
