#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/bytes.hpp"

namespace varnok::fuzz {

inline ByteView input_view(const std::uint8_t* data, std::size_t size) { return ByteView{data, size}; }

inline std::string_view input_text(const std::uint8_t* data, std::size_t size) {
    return std::string_view{reinterpret_cast<const char*>(data), size};
}

// Splits the input into a short leading part (length in its first two bytes) and the rest, so one
// target can feed two files that belong together.
struct InputPair {
    ByteView first;
    ByteView second;
};

inline InputPair split_input(ByteView input) {
    if (input.size() < 2) return {{}, input};
    const std::size_t first_length = std::min<std::size_t>(read_u16le(input, 0), input.size() - 2);
    return {input.subspan(2, first_length), input.subspan(2 + first_length)};
}

}  // namespace varnok::fuzz
