#pragma once

#include <filesystem>

#include "error/rom_extractor_error.hpp"

namespace varnok {

// Opens `path` for reading only (with `extra_flags` such as O_NOFOLLOW) and gives its descriptor,
// which the caller owns. The open does not wait, so a FIFO or a device cannot stall the caller: a
// folder is refused with the system's text, anything else that is not a regular file with an "IO"
// error naming it. Reads of the returned file block as usual.
RomResult<int> open_regular_file(const std::filesystem::path& path, int extra_flags = 0);

}  // namespace varnok
