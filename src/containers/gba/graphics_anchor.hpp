#pragma once

#include <string>

#include "containers/gba/tileset_table.hpp"

namespace varnok {

// First 8 bytes, in hexadecimal, of SHA-256 over the 64 palette bytes then the 64 attribute bytes
// of `first`; the caller has checked that both ranges lie inside the image.
RomResult<std::string> compute_graphics_anchor(ByteView image, const TilesetRecord& first);

}  // namespace varnok
