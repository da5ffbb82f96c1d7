#pragma once

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// One SWAV block (12-byte info header, then sample data) to a 16-bit mono PCM WAV file.
RomResult<Bytes> decode_swav(ByteView block);

}  // namespace varnok
