#pragma once

#include <map>
#include <memory>
#include <string>

#include "error/rom_extractor_error.hpp"
#include "io/rom_file.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"
#include "platform/app_handle.hpp"

namespace varnok {

// The event that carries bake progress to the front end.
inline constexpr std::string_view kBakeProgressEvent = "rom-bake-progress";

// The bake's slot opener: the slot's path or URI from the request, opened with open_rom_source.
// The bake command makes sure every slot has an entry; a missing one is a violated invariant
// (std::logic_error), which ends the worker abnormally.
RomResult<std::unique_ptr<RomFile>> open_slot_rom(const platform::AppHandle& app,
                                                  const std::map<RomSlotId, std::string>& slot_uris, RomSlotId slot);

// The bake's progress sink: sends the record as compact JSON to every web view and returns without
// waiting; an event that cannot be delivered changes nothing.
void emit_bake_progress(const platform::AppHandle& app, RomBakeProgress progress);

}  // namespace varnok
