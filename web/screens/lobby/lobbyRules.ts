/** The lobby's small rules: slots, the deletion confirmation and the preferred channel. */
import type { Character } from "../../protocol/account";

export const maxCharactersPerAccount = 3;

export function freeCharacterSlots(characters: readonly Character[]): number {
  return Math.max(0, maxCharactersPerAccount - characters.length);
}

/** The active character holds a live session lease; nothing is deleted while an entry runs. */
export function canDeleteCharacter(character: Character, activeCharacterId: string | null, entering: boolean): boolean {
  return !entering && character.id !== activeCharacterId;
}

/** The typed text, trimmed, must be the character's name exactly. */
export function deletionConfirmed(typed: string, character: Character): boolean {
  return typed.trim() === character.name;
}

export const minChannelId = 1;
export const maxChannelId = 99;

/** A typed channel clamped to 1..99; empty, 0 or no number at all gives 1. */
export function clampPreferredChannel(typed: string): number {
  const value = Math.trunc(Number(typed));
  if (!Number.isFinite(value) || value === 0 || typed.trim() === "") return minChannelId;
  return Math.min(maxChannelId, Math.max(minChannelId, value));
}

export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
