#pragma once

#include <string_view>

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"
#include "platform/app_handle.hpp"

namespace varnok {

// The fixed settings of verification and baking.
inline constexpr PipelineConfig kCommandPipelineConfig{43, 17, 649, 493, true};

// The work of the four commands; each runs on one blocking thread and keeps nothing between calls.

// The cache root and its manifest when the cache is ready; fails only without the local-data folder.
RomResult<RomCacheState> get_rom_cache_state_blocking(const platform::AppHandle& app);

// Opens the ROM and verifies it for the slot; writes nothing and does not use the local-data folder.
RomResult<VerifiedSlotRecord> verify_single_rom_slot_blocking(const platform::AppHandle& app, RomSlotId slot,
                                                              std::string_view uri_or_path);

// Bakes all five slots from the request's paths, sending progress events meanwhile.
RomResult<CacheLockManifest> bake_all_rom_slots_blocking(const platform::AppHandle& app, BakeAllSlotsRequest request);

// Removes the versioned cache folder with everything in it, when it exists.
RomResult<void> clear_rom_cache_blocking(const platform::AppHandle& app);

}  // namespace varnok
