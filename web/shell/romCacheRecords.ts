/**
 * The native program's cache records, as they arrive through the native bridge (compact JSON).
 * Each answer is checked against its schema: a page must not build on what it did not get.
 */
import { z } from "zod";
import { RomSlotId, VerificationTier } from "../data/romSlots";
import { int, onFirstUse, record, text, type RecordOf } from "../protocol/receipt";

const count = () => int({ min: 0 });

export const verifiedSlotRecordSchema = onFirstUse(() => record({
  slotId: RomSlotId.schema,
  gameCode: text(),
  revision: int({ min: 0, max: 255 }),
  byteLength: count(),
  sha1Hex: text(),
  tier: VerificationTier.schema,
  anchorFingerprint: text(),
}));
export type VerifiedSlotRecord = RecordOf<typeof verifiedSlotRecordSchema>;

export const cacheAssetCountsSchema = onFirstUse(() => record({
  velmoraTilesets: count(),
  velmoraOverworldSprites: count(),
  velmoraItemIcons: count(),
  dreskTilesets: count(),
  battleSpritesSpecies: count(),
  followerSpritesSpecies: count(),
  criesWavCount: count(),
  thalviReserveIcons: count(),
}));
export type CacheAssetCounts = RecordOf<typeof cacheAssetCountsSchema>;

/** "local-asset" URLs of sample files; the front end builds its own URLs and does not read these. */
export const samplePreviewAssetsSchema = onFirstUse(() => record({
  velmoraGeneralBottomUrl: text(),
  velmoraGeneralTopUrl: text(),
  playerKeshOverworldUrl: text(),
  varnSphereIconUrl: text(),
  zibbetBattleFrontUrl: text(),
  zibbetBattleShinyUrl: text(),
  zibbetFollowerNormalUrl: text(),
  zibbetFollowerShinyUrl: text(),
  zibbetCryWavUrl: text(),
}));
export type SamplePreviewAssets = RecordOf<typeof samplePreviewAssetsSchema>;

export const cacheLockManifestSchema = onFirstUse(() => record({
  extractorVersion: count(),
  ready: z.boolean(),
  slots: z.partialRecord(RomSlotId.schema, verifiedSlotRecordSchema),
  assetCounts: cacheAssetCountsSchema,
  samplePreviewAssets: samplePreviewAssetsSchema,
}));
export type CacheLockManifest = RecordOf<typeof cacheLockManifestSchema>;

/** Payload of "rom-bake-progress". */
export const romBakeProgressSchema = onFirstUse(() => record({
  slotId: RomSlotId.schema,
  phase: text(),
  completedUnits: count(),
  totalUnits: count(),
  overallPercent: int({ min: 0, max: 100 }),
}));
export type RomBakeProgress = RecordOf<typeof romBakeProgressSchema>;

/** Answer of "get_rom_cache_state"; "existingLock" is null without a valid manifest. */
export const romCacheStateSchema = onFirstUse(() => record({
  cacheProtocolVersion: count(),
  cacheRootDir: text(),
  existingLock: cacheLockManifestSchema.nullable(),
}));
export type RomCacheState = RecordOf<typeof romCacheStateSchema>;

/** A path (or URI) chosen for each slot. */
export type RomSlotUris = Record<RomSlotId, string>;
