#pragma once

#include "codecs/pixel/pixel.hpp"
#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// Character set of an NCGR file (LZ-compressed or not) drawn through `palette`.
RomResult<RgbaImage> decode_ncgr(ByteView data, const Palette& palette);
// The same, for a buffer the caller hands over; it is released on return.
RomResult<RgbaImage> decode_ncgr_owned(Bytes data, const Palette& palette);
// The 96x96 four-block battle layout when the file has it, else `decode_ncgr`.
RomResult<RgbaImage> decode_battle_ncgr(ByteView data, const Palette& palette);

}  // namespace varnok
