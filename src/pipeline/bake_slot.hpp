#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "containers/nds/nitro_fs.hpp"
#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "codecs/pixel/pixel.hpp"
#include "io/rom_file.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/encode_pool.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// What the slot steps of one bake share: where to write, the settings, the two callbacks, the
// encoder threads and the asset counters they fill.
struct BakeContext {
    std::filesystem::path root;
    const PipelineConfig& config;
    const SlotOpener& open_slot;
    const BakeProgressCallback& progress;
    EncodePool& encoders;
    CacheAssetCounts counts;

    // Sends the event once every image queued before it is on disk, so that it reports only work
    // that is done; an image that failed to encode or write ends the bake instead.
    RomResult<void> report(RomBakeProgress event) const;
};

// A slot's image, open for this slot's work only, with its verified record.
struct VerifiedSlot {
    std::unique_ptr<RomFile> file;
    VerifiedSlotRecord record;
};

// Opens the slot with the opener and verifies it at once; the file closes when the result goes.
RomResult<VerifiedSlot> open_verified_slot(const BakeContext& bake, RomSlotId slot);

// A file that verification has just found in the image's file system.
RomResult<NitroFileEntry> find_verified_file(const NitroFsIndex& fs, std::string_view path);

// Writes one asset at its cache-relative path, folders first.
RomResult<void> write_asset(const BakeContext& bake, std::string_view relative_path, ByteView bytes);
// Hands the image to the encoder threads, which encode it as lossless WebP and write it; fails
// instead when an image queued earlier has failed.
RomResult<void> write_webp_asset(const BakeContext& bake, std::string_view relative_path, RgbaImage image);

// The five slot steps, in bake order; each returns the slot's record for the manifest.
RomResult<VerifiedSlotRecord> bake_tovasi_maps(BakeContext& bake);
RomResult<VerifiedSlotRecord> bake_dresk_tileset(BakeContext& bake);
RomResult<VerifiedSlotRecord> bake_battle_sprites(BakeContext& bake);
RomResult<VerifiedSlotRecord> bake_followers(BakeContext& bake);
RomResult<VerifiedSlotRecord> bake_reserve_icons(BakeContext& bake);

}  // namespace varnok
