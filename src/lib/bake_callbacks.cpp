/*
 * Connects the bake to the application: one function opens the ROM for a slot, the other reports
 * progress as an event.
 */
#include "lib/bake_callbacks.hpp"

#include <stdexcept>

#include "lib/rom_source.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {

RomResult<std::unique_ptr<RomFile>> open_slot_rom(const platform::AppHandle& app,
                                                  const std::map<RomSlotId, std::string>& slot_uris, RomSlotId slot) {
    const auto found = slot_uris.find(slot);
    if (found == slot_uris.end()) {
        // This is thrown, so a caller that only tests the RomResult does not see it.
        throw std::logic_error("the bake asked for " + std::string(slot_name(slot)) + ", which has no ROM source");
    }
    return open_rom_source(app, found->second);
}

void emit_bake_progress(const platform::AppHandle& app, RomBakeProgress progress) {
    const Bytes payload = serialize_bake_progress(progress);
    // The serialized bytes are copied unchanged into the string that emit receives.
    app.events().emit(kBakeProgressEvent, std::string(payload.begin(), payload.end()));
}

}  // namespace varnok
