#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "error/rom_extractor_error.hpp"

namespace varnok {

// A file of the cache to serve: its canonical path and its MIME type.
struct LocalAssetResolution {
    std::filesystem::path path;
    std::string mime_type;
    bool operator==(const LocalAssetResolution&) const = default;
};

// Maps a "local-asset" request URI ("local-asset://localhost/<path>" or
// "http(s)://local-asset.localhost/<path>") to a file that lies inside the cache root under
// `app_local_data_dir` once both are canonical, links resolved. A refused URI or path is
// "PATH_TRAVERSAL_BLOCKED" carrying it; a missing cache folder or file is "IO".
RomResult<LocalAssetResolution> resolve_local_asset(const std::filesystem::path& app_local_data_dir,
                                                    std::string_view uri);

// The path percent-decoded byte by byte: each decoded byte, and each other byte from 0x80 up, becomes
// the character U+0080..U+00FF of its value (so never part of a multi-byte sequence); a "%" without two
// hexadecimal digits stays as it is. The result is UTF-8.
std::string percent_decode_bytewise(std::string_view path);

// The MIME type for a file name's extension (compared exactly); "application/octet-stream" otherwise.
std::string_view local_asset_mime_type(const std::filesystem::path& file);

}  // namespace varnok
