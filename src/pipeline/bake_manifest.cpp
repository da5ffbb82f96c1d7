/*
 * Builds the closing manifest of a bake and puts it on disk in one step. The slot records and
 * counts gathered by the slot bakes are joined with preview URLs derived from the configuration
 * alone. Writing goes through a temporary file that is renamed at the end, so an interrupted write
 * does not leave half a manifest under the final name.
 */
#include "pipeline/bake_manifest.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "pipeline/cache_folder.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

constexpr std::string_view kAssetUrlBase = "local-asset://localhost/";
constexpr std::uint16_t kSampleSpecies = 25;

// Falls back to species 1 when the bake stops before 25: a count of 151 gives 25, a count of 10
// gives 1.
std::uint16_t sample_species(std::uint16_t species_count) { return species_count >= kSampleSpecies ? kSampleSpecies : 1; }

std::string asset_url(std::string_view relative_path) { return fmt::format("{}{}", kAssetUrlBase, relative_path); }

// Call it directly after the failing call, before anything else can change errno.
RomExtractorError last_io_error() { return rom_error_from_io(std::error_code(errno, std::generic_category())); }

// Creates or truncates the file in an existing folder and writes all bytes; no folder is created.
RomResult<void> write_new_file(const std::filesystem::path& path, ByteView bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(last_io_error());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved now because fclose() may overwrite errno.
    const int write_errno = errno;
    // A failed close can be the first report of a failed write.
    if (std::fclose(file) != 0 && written) return fail(last_io_error());
    // Reached with the file already closed: fclose() stands first in the condition above, so it
    // runs even after a short write.
    if (!written) return fail(rom_error_from_io(std::error_code(write_errno, std::generic_category())));
    return {};
}

}  // namespace

SamplePreviewAssets sample_preview_assets(const PipelineConfig& config) {
    // The two species are chosen separately, since the battle and follower counts may differ.
    const std::uint16_t n = sample_species(config.battle_species);
    const std::uint16_t m = sample_species(config.follower_species);
    return {
        asset_url("maps/velmora/general__corvin_town_bottom.webp"),
        asset_url("maps/velmora/general__corvin_town_top.webp"),
        asset_url("sprites/overworld/velmora/player_kesh.webp"),
        asset_url("icons/items/varn_sphere.webp"),
        asset_url(fmt::format("sprites/battle/{}_front.webp", n)),
        asset_url(fmt::format("sprites/battle/{}_front_shiny.webp", n)),
        asset_url(fmt::format("sprites/follower/{}_normal.webp", m)),
        asset_url(fmt::format("sprites/follower/{}_shiny.webp", m)),
        asset_url(fmt::format("audio/cries/{}.wav", n)),
    };
}

// Marks the bake as complete without checking anything, so it belongs after the last slot has
// succeeded.
CacheLockManifest completed_manifest(const PipelineConfig& config, SlotRecordMap slots,
                                     const CacheAssetCounts& counts) {
    return {kCacheVersion, true, std::move(slots), counts, sample_preview_assets(config)};
}

RomResult<void> write_manifest(const std::filesystem::path& root, const CacheLockManifest& manifest) {
    const auto final_path = root / kManifestFileName;
    auto temporary_path = final_path;
    // Appended to the whole name, so both files share a folder and the rename stays within one
    // file system.
    temporary_path += ".tmp";
    if (auto wrote = write_new_file(temporary_path, serialize_manifest_indented(manifest)); !wrote) return wrote;
    std::error_code error;
    // Replaces an existing manifest; if it fails, the temporary file stays and the next write
    // truncates it.
    std::filesystem::rename(temporary_path, final_path, error);
    if (error) return fail(rom_error_from_io(error));
    return {};
}

}  // namespace varnok
