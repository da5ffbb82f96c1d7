#pragma once

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// The first wave of a SWAR wave archive as a 16-bit mono PCM WAV file.
RomResult<Bytes> parse_swar(ByteView archive);

}  // namespace varnok
