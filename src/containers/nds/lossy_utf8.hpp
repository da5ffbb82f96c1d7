#pragma once

#include <string>

#include "io/bytes.hpp"

namespace varnok {

// The bytes as UTF-8 text, each invalid sequence (maximal ill-formed subpart) replaced by U+FFFD.
std::string decode_utf8_lossy(ByteView bytes);

}  // namespace varnok
