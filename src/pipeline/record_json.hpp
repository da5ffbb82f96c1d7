#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "io/bytes.hpp"
#include "pipeline/records.hpp"

namespace varnok {

std::string_view tier_name(VerificationTier tier);

// Writers: keys in field order, maps in slot or species order, UTF-8 (text that is not valid UTF-8
// is written with U+FFFD in its place, so writing cannot fail). Compact unless named _indented;
// the indented form uses two-space indentation and ends without a line break.
Bytes serialize_verified_record(const VerifiedSlotRecord& record);
Bytes serialize_verified_record_indented(const VerifiedSlotRecord& record);
Bytes serialize_asset_counts(const CacheAssetCounts& counts);
Bytes serialize_asset_counts_indented(const CacheAssetCounts& counts);
Bytes serialize_sample_preview_assets(const SamplePreviewAssets& assets);
Bytes serialize_sample_preview_assets_indented(const SamplePreviewAssets& assets);
Bytes serialize_manifest(const CacheLockManifest& manifest);
Bytes serialize_manifest_indented(const CacheLockManifest& manifest);  // the "cache-lock.json" file
Bytes serialize_bake_progress(const RomBakeProgress& progress);
Bytes serialize_oam_metadata(const BattleSpriteMetadata& metadata);
Bytes serialize_rom_cache_state(const RomCacheState& state);

// The same compact forms as JSON values, for command answers.
nlohmann::ordered_json manifest_to_response_json(const CacheLockManifest& manifest);
nlohmann::ordered_json verified_record_to_response_json(const VerifiedSlotRecord& record);

// Strict readers. The error is the reader's message; for JSON text it ends with the line and column.
template <class T>
using JsonReadResult = std::expected<T, std::string>;

JsonReadResult<RomSlotId> deserialize_slot_id(std::string_view json_text);
JsonReadResult<RomSlotId> slot_id_from_json(const nlohmann::json& value);
JsonReadResult<VerificationTier> deserialize_tier(std::string_view json_text);
JsonReadResult<VerifiedSlotRecord> deserialize_verified_record(std::string_view json_text);
JsonReadResult<CacheAssetCounts> deserialize_asset_counts(std::string_view json_text);
JsonReadResult<SamplePreviewAssets> deserialize_sample_preview_assets(std::string_view json_text);
JsonReadResult<CacheLockManifest> deserialize_manifest(std::string_view json_text);
JsonReadResult<BakeAllSlotsRequest> deserialize_bake_request(const nlohmann::json& value);

}  // namespace varnok
