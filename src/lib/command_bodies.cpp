/*
 * Carries out the commands that read the cache state, verify one ROM, bake all slots and clear the
 * cache. Those that touch the cache first resolve the local-data folder and return at once if that
 * fails. The functions share no state, and ordinary failures travel back as a RomResult.
 */
#include "lib/command_bodies.hpp"

#include <filesystem>
#include <system_error>

#include "containers/nds/lossy_utf8.hpp"
#include "lib/bake_callbacks.hpp"
#include "lib/rom_source.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/verify.hpp"

namespace varnok {
namespace {

std::string path_text(const std::filesystem::path& path) {
    const std::string& native = path.native();
    // A POSIX path is a byte string that need not be valid UTF-8, so it goes through the lossy
    // decoder before it is used as text.
    return decode_utf8_lossy(ByteView(reinterpret_cast<const std::uint8_t*>(native.data()), native.size()));
}

}  // namespace

RomResult<RomCacheState> get_rom_cache_state_blocking(const platform::AppHandle& app) {
    auto base = resolve_app_local_data_dir(app);
    if (!base) return fail(std::move(base.error()));
    return RomCacheState{kCacheVersion, path_text(cache_root(*base)), read_existing_lock(*base)};
}

RomResult<VerifiedSlotRecord> verify_single_rom_slot_blocking(const platform::AppHandle& app, RomSlotId slot,
                                                              std::string_view uri_or_path) {
    auto file = open_rom_source(app, uri_or_path);
    if (!file) return fail(std::move(file.error()));
    // One star opens the result, the other the unique_ptr; the ROM closes when this function
    // returns.
    return verify_rom_slot(slot, **file, kCommandPipelineConfig);
}

RomResult<CacheLockManifest> bake_all_rom_slots_blocking(const platform::AppHandle& app, BakeAllSlotsRequest request) {
    auto base = resolve_app_local_data_dir(app);
    if (!base) return fail(std::move(base.error()));
    // Checking every slot before the bake starts keeps the lookup in open_slot_rom from failing
    // halfway. It must also come before the map is moved out of the request below.
    for (const RomSlotId slot : kAllSlots) {
        if (!request.slotUris.contains(slot)) {
            return fail(RomExtractorError::io("missing selected ROM URI/path for " + std::string(slot_name(slot))));
        }
    }
    const PipelineConfig config = kCommandPipelineConfig;
    // The opener holds its own copy of app and takes over the map, so it refers to nothing in the
    // request.
    const SlotOpener open_slot = [app, slot_uris = std::move(request.slotUris)](RomSlotId slot) {
        return open_slot_rom(app, slot_uris, slot);
    };
    const BakeProgressCallback progress = [app](RomBakeProgress event) { emit_bake_progress(app, std::move(event)); };
    return bake_all_slots(*base, config, open_slot, progress);
}

RomResult<void> clear_rom_cache_blocking(const platform::AppHandle& app) {
    auto base = resolve_app_local_data_dir(app);
    if (!base) return fail(std::move(base.error()));
    const auto root = cache_root(*base);
    std::error_code error;
    // A folder that is already gone counts as cleared, so a second call succeeds too.
    const auto status = std::filesystem::status(root, error);
    if (error || !std::filesystem::exists(status)) return {};
    // A link in place of the folder is removed itself; what it points to stays.
    std::filesystem::remove_all(root, error);
    if (error) return fail(rom_error_from_io(error));
    return {};
}

}  // namespace varnok
