#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "pipeline/records.hpp"

namespace varnok {

// The cache layout version: the "v1" folder, the manifest's extractorVersion, the protocol version.
inline constexpr std::uint32_t kCacheVersion = 1;
// The manifest, relative to the cache root.
inline constexpr std::string_view kManifestFileName = "cache-lock.json";

// <app-local-data>/rom-cache/v1; computes only.
std::filesystem::path cache_root(const std::filesystem::path& app_local_data_dir);

// Creates the missing parent folders, then creates or truncates the file and writes all bytes.
RomResult<void> write_file_with_parents(const std::filesystem::path& path, ByteView bytes);

// The cached manifest when the cache is ready; never fails.
std::optional<CacheLockManifest> read_existing_lock(const std::filesystem::path& app_local_data_dir);

}  // namespace varnok
