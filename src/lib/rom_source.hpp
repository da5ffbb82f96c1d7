#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "error/rom_extractor_error.hpp"
#include "io/rom_file.hpp"
#include "platform/app_handle.hpp"

namespace varnok {

// Opens the ROM named by a path or a "file://" / "content://" URI, read-only. The text is trimmed
// of Unicode spaces at both ends; URIs go through the shell's file-system service, anything else
// is opened as a plain path. Every failure is "IO".
RomResult<std::unique_ptr<RomFile>> open_rom_source(const platform::AppHandle& app, std::string_view path_or_uri);

// The application-local-data folder (not created, not checked); "IO" when it cannot be found.
RomResult<std::filesystem::path> resolve_app_local_data_dir(const platform::AppHandle& app);

// `text` without the Unicode space characters at its two ends.
std::string_view trim_unicode_spaces(std::string_view text);

}  // namespace varnok
