#pragma once

#include <cstdint>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// Lossless WebP (VP8L, plain RIFF form) of an 8-bit RGBA buffer; decodes back exactly.
RomResult<Bytes> encode_webp(ByteView rgba, std::uint32_t width, std::uint32_t height);

}  // namespace varnok
