#pragma once

#include <cstdint>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// All textures of one BTX0 file side by side, drawn with the normal and with the shiny palette.
struct Btx0Strips {
    Bytes normal;  // strip_width * strip_height RGBA pixels
    Bytes shiny;   // the same size
    std::uint64_t texture_count = 0;
    std::uint32_t texture_width = 0;
    std::uint32_t texture_height = 0;
    std::uint32_t strip_width = 0;
    std::uint32_t strip_height = 0;
};

// Takes the file as stored (no decompression step).
RomResult<Btx0Strips> decode_btx0_strips(ByteView data);

}  // namespace varnok
