#pragma once

#include <filesystem>

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok {

// The fixed preview URLs of a bake with this configuration; the disk is not looked at.
SamplePreviewAssets sample_preview_assets(const PipelineConfig& config);

// The manifest of a completed bake.
CacheLockManifest completed_manifest(const PipelineConfig& config, SlotRecordMap slots, const CacheAssetCounts& counts);

// Writes the indented manifest to "cache-lock.json.tmp" in the root, then moves it to "cache-lock.json".
RomResult<void> write_manifest(const std::filesystem::path& root, const CacheLockManifest& manifest);

}  // namespace varnok
