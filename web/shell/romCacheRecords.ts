/** The native program's cache records, as they arrive through the native bridge (compact JSON). */
import type { RomSlotId, VerificationTier } from "../data/romSlots";

export interface VerifiedSlotRecord {
  slotId: RomSlotId;
  gameCode: string;
  revision: number;
  byteLength: number;
  sha1Hex: string;
  tier: VerificationTier;
  anchorFingerprint: string;
}

export interface CacheAssetCounts {
  velmoraTilesets: number;
  velmoraOverworldSprites: number;
  velmoraItemIcons: number;
  dreskTilesets: number;
  battleSpritesSpecies: number;
  followerSpritesSpecies: number;
  criesWavCount: number;
  thalviReserveIcons: number;
}

/** "local-asset" URLs of sample files; the front end builds its own URLs and does not read these. */
export interface SamplePreviewAssets {
  velmoraGeneralBottomUrl: string;
  velmoraGeneralTopUrl: string;
  playerKeshOverworldUrl: string;
  varnSphereIconUrl: string;
  zibbetBattleFrontUrl: string;
  zibbetBattleShinyUrl: string;
  zibbetFollowerNormalUrl: string;
  zibbetFollowerShinyUrl: string;
  zibbetCryWavUrl: string;
}

export interface CacheLockManifest {
  extractorVersion: number;
  ready: boolean;
  slots: Partial<Record<RomSlotId, VerifiedSlotRecord>>;
  assetCounts: CacheAssetCounts;
  samplePreviewAssets: SamplePreviewAssets;
}

/** Payload of "rom-bake-progress". */
export interface RomBakeProgress {
  slotId: RomSlotId;
  phase: string;
  completedUnits: number;
  totalUnits: number;
  overallPercent: number;
}

/** Answer of "get_rom_cache_state"; "existingLock" is null without a valid manifest. */
export interface RomCacheState {
  cacheProtocolVersion: number;
  cacheRootDir: string;
  existingLock: CacheLockManifest | null;
}

/** A path (or URI) chosen for each slot. */
export type RomSlotUris = Record<RomSlotId, string>;
