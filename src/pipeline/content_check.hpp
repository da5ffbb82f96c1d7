#pragma once

#include <string>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "io/rom_file.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// The content checks of the slots: the anchor fingerprint, or why the image cannot be baked.
// A GBA slot is checked over its whole image, an NDS slot through its file.
RomResult<std::string> check_gba_content(RomSlotId slot, ByteView image, const PipelineConfig& config);
RomResult<std::string> check_nds_content(RomSlotId slot, RomFile& file, const PipelineConfig& config);

}  // namespace varnok
