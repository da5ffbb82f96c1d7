#pragma once

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

RomResult<Bytes> lz10_decompress(ByteView input);
RomResult<Bytes> lz11_decompress(ByteView input);
// LZ10 or LZ11 by the first byte; every other input (3 bytes or fewer included) is copied.
RomResult<Bytes> maybe_decompress(ByteView input);

}  // namespace varnok
