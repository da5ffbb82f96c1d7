#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/ncer.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// Field names are the JSON keys; field order is the order of writing and of the array form.

struct VerifiedSlotRecord {
    RomSlotId slotId = RomSlotId::Slot1Tovasi;
    std::string gameCode;
    std::uint8_t revision = 0;
    std::uint64_t byteLength = 0;
    std::string sha1Hex;
    VerificationTier tier = VerificationTier::VerifiedCompatible;
    std::string anchorFingerprint;
    bool operator==(const VerifiedSlotRecord&) const = default;
};

struct CacheAssetCounts {
    std::uint64_t velmoraTilesets = 0;
    std::uint64_t velmoraOverworldSprites = 0;
    std::uint64_t velmoraItemIcons = 0;
    std::uint64_t dreskTilesets = 0;
    std::uint64_t battleSpritesSpecies = 0;
    std::uint64_t followerSpritesSpecies = 0;
    std::uint64_t criesWavCount = 0;
    std::uint64_t thalviReserveIcons = 0;
    bool operator==(const CacheAssetCounts&) const = default;
};

// "local-asset" URLs of a few baked files the front end shows as previews.
struct SamplePreviewAssets {
    std::string velmoraGeneralBottomUrl;
    std::string velmoraGeneralTopUrl;
    std::string playerKeshOverworldUrl;
    std::string varnSphereIconUrl;
    std::string zibbetBattleFrontUrl;
    std::string zibbetBattleShinyUrl;
    std::string zibbetFollowerNormalUrl;
    std::string zibbetFollowerShinyUrl;
    std::string zibbetCryWavUrl;
    bool operator==(const SamplePreviewAssets&) const = default;
};

// Iterates in slot order.
using SlotRecordMap = std::map<RomSlotId, VerifiedSlotRecord>;

// The content of "cache-lock.json".
struct CacheLockManifest {
    std::uint32_t extractorVersion = 0;
    bool ready = false;
    SlotRecordMap slots;
    CacheAssetCounts assetCounts;
    SamplePreviewAssets samplePreviewAssets;
    bool operator==(const CacheLockManifest&) const = default;
};

// Payload of the "rom-bake-progress" event.
struct RomBakeProgress {
    RomSlotId slotId = RomSlotId::Slot1Tovasi;
    std::string phase;
    std::uint64_t completedUnits = 0;
    std::uint64_t totalUnits = 0;
    std::uint8_t overallPercent = 0;
    bool operator==(const RomBakeProgress&) const = default;
};

struct BattleSpriteMeta {
    std::uint16_t speciesId = 0;
    bool hasFemaleVariant = false;
    std::uint64_t frontCellCount = 0;
    std::uint64_t backCellCount = 0;
    std::vector<SequenceFrame> frontSequences;
    std::vector<SequenceFrame> backSequences;
    std::optional<OamCell> frontPrimaryCell;
    bool operator==(const BattleSpriteMeta&) const = default;
};

// Species id to metadata, in ascending numeric order of the id.
using BattleSpriteMetadata = std::map<std::uint16_t, BattleSpriteMeta>;

// The "request" argument of "bake_all_rom_slots": a path or URI per slot, possibly not all five.
struct BakeAllSlotsRequest {
    std::map<RomSlotId, std::string> slotUris;
    bool operator==(const BakeAllSlotsRequest&) const = default;
};

// The answer of "get_rom_cache_state".
struct RomCacheState {
    std::uint32_t cacheProtocolVersion = 0;
    std::string cacheRootDir;
    std::optional<CacheLockManifest> existingLock;
    bool operator==(const RomCacheState&) const = default;
};

}  // namespace varnok
