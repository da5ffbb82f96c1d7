#pragma once

#include "codecs/pixel/pixel.hpp"
#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// Palette of an NCLR file (LZ-compressed or not).
RomResult<Palette> parse_nclr(ByteView data, bool index0_transparent);
// The same, for a buffer the caller hands over; it is released on return.
RomResult<Palette> parse_nclr_owned(Bytes data, bool index0_transparent);

}  // namespace varnok
