#pragma once

#include <string_view>

#include "io/bytes.hpp"

namespace varnok {

// A file compiled into the program at build time.
struct EmbeddedFile {
    std::string_view name;
    ByteView bytes;

    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

}  // namespace varnok
