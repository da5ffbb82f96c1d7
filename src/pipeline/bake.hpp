#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "error/rom_extractor_error.hpp"
#include "io/rom_file.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// Opens the ROM of one slot; called once per slot, in slot order, just before its verification.
using SlotOpener = std::function<RomResult<std::unique_ptr<RomFile>>(RomSlotId slot)>;
// Receives every progress event on the baking thread; cannot fail the bake.
using BakeProgressCallback = std::function<void(RomBakeProgress progress)>;

// Encoder threads for a bake on this machine: one per core, at most 8.
unsigned default_encoder_threads();

// Bakes all five slots into the cache under `base` and writes the manifest last. Images are
// encoded and written on `encoder_threads` threads of the bake's own, which end with it.
RomResult<CacheLockManifest> bake_all_slots(const std::filesystem::path& base, const PipelineConfig& config,
                                            const SlotOpener& open_slot, const BakeProgressCallback& progress,
                                            unsigned encoder_threads = default_encoder_threads());

}  // namespace varnok
