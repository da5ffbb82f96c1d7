#pragma once

#include <string>

#include "error/rom_extractor_error.hpp"
#include "io/rom_file.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// The slot's content check: the anchor fingerprint, or why the image cannot be baked.
RomResult<std::string> check_slot_content(RomSlotId slot, RomFile& file, const PipelineConfig& config);

}  // namespace varnok
