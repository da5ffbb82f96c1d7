#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "io/bytes.hpp"

namespace varnok {

// True when the four stored bytes at `offset` are `magic`.
inline bool magic_at(ByteView data, std::size_t offset, std::string_view magic) {
    return fits(offset, magic.size(), data.size()) && std::memcmp(data.data() + offset, magic.data(), magic.size()) == 0;
}

// The shape every 2D file of the family shares: a file magic at 0 and its one chunk's magic at 16.
inline bool has_file_and_chunk_magic(ByteView data, std::size_t min_size, std::string_view file_magic,
                                     std::string_view chunk_magic) {
    return data.size() >= min_size && magic_at(data, 0, file_magic) && magic_at(data, 16, chunk_magic);
}

}  // namespace varnok
