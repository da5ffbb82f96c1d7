/** Character and follower sheets: where they live in the cache, how they are cut, which frame shows. */
import type { AvatarPreset } from "../protocol/enums";

export interface FrameChoice {
  frameIndex: number;
  flipX: boolean;
}

export interface SheetLayout {
  frameWidth: number;
  frameHeight: number;
}

/** The capture item drawn as an NPC: a single icon rather than a walking strip. */
export const captureItemSlug = "varn_sphere";

// Slugs are the server's free text: encoded, "#", "?" or "../" stay inside the one file name.
export function trainerSheetPath(slug: string): string {
  return slug === captureItemSlug ? `icons/items/${slug}.webp` : `sprites/overworld/velmora/${encodeURIComponent(slug)}.webp`;
}

export function followerSheetPath(speciesId: number, shiny: boolean): string {
  return `sprites/follower/${speciesId}_${shiny ? "shiny" : "normal"}.webp`;
}

export const trainerTextureKey = (slug: string) => `npc:${slug}`;
export const followerTextureKey = (speciesId: number, shiny: boolean) =>
  `follower:${speciesId}:${shiny ? "shiny" : "normal"}`;

export function playerSheetSlug(avatarPreset: AvatarPreset): string {
  return avatarPreset === "ivra_female" ? "player_lune" : "player_kesh";
}

/** Frames of a character strip: 16 pixels wide, else the strip split into about width / 16 frames. */
export function trainerSheetLayout(slug: string, width: number, height: number): SheetLayout {
  if (width % 16 === 0) return { frameWidth: 16, frameHeight: height };
  if (slug === captureItemSlug) return { frameWidth: width, frameHeight: height };
  const frames = Math.max(1, Math.round(width / 16));
  return { frameWidth: Math.min(width, Math.max(16, Math.floor(width / frames))), frameHeight: height };
}

/** Square frames as tall as the sheet. */
export function followerSheetLayout(width: number, height: number): SheetLayout & { frameCount: number } {
  const frameWidth = Math.min(width, height);
  return {
    frameWidth,
    frameHeight: height,
    frameCount: Math.max(1, Math.floor(width / Math.max(1, frameWidth))),
  };
}

const trainerFrames = new Map<string, { standing: number; walking: number }>([
  ["down", { standing: 0, walking: 3 }],
  ["up", { standing: 1, walking: 5 }],
  ["left", { standing: 2, walking: 7 }],
]);

/** The frame of a 9-frame character strip; "right" mirrors the left frames. */
export function selectTrainerFrame(facing: string, moving: boolean, stepPhase: number): FrameChoice {
  const frames = trainerFrames.get(facing) ?? { standing: 2, walking: 7 };
  const frameIndex = moving ? frames.walking + (stepPhase % 2 === 0 ? 0 : 1) : frames.standing;
  return { frameIndex, flipX: !trainerFrames.has(facing) };
}

const fullFollowerBases = new Map([["up", 0], ["down", 2], ["left", 4], ["right", 6]]);
const sixFollowerBases = new Map([["up", 0], ["down", 2], ["left", 4], ["right", 4]]);

/** The frame of a follower sheet of any width: two frames per direction when there are enough. */
export function selectFollowerFrame(facing: string, frameCount: number, phase: number): FrameChoice {
  const odd = phase % 2;
  const bases = frameCount >= 8 ? fullFollowerBases : frameCount >= 6 ? sixFollowerBases : undefined;
  if (!bases) return { frameIndex: odd % Math.max(1, frameCount), flipX: facing === "right" };
  const frameIndex = ((bases.get(facing) ?? 0) + odd) % frameCount;
  return { frameIndex, flipX: frameCount < 8 && facing === "right" };
}
