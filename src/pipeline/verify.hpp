#pragma once

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "io/rom_file.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

inline constexpr std::uint64_t kMinRomLength = 512;
inline constexpr std::uint64_t kMaxGbaRomLength = 32ull * 1024 * 1024;

// Identifies the image for the slot and checks that its content is what the bake needs.
// Only reads; leaves the file open wherever reading ended.
RomResult<VerifiedSlotRecord> verify_rom_slot(RomSlotId slot, RomFile& file, const PipelineConfig& config);

// A verified GBA slot with the whole image that its digest and content check were taken over.
struct VerifiedGbaSlot {
    VerifiedSlotRecord record;
    Bytes image;
};

// verify_rom_slot for slots 1 and 2, keeping the image, which is read once.
RomResult<VerifiedGbaSlot> verify_gba_slot(RomSlotId slot, RomFile& file, const PipelineConfig& config);

// The whole GBA image (512 bytes to 32 MiB).
RomResult<Bytes> read_gba_rom(RomFile& file);

}  // namespace varnok
