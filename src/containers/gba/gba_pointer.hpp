#pragma once

#include <cstdint>
#include <optional>

#include "io/bytes.hpp"

namespace varnok {

// Cartridge ROM is mapped at 0x08000000; pointers into it are 0x08000000..0x09FFFFFF.
inline constexpr std::uint32_t kGbaRomBase = 0x08000000;

// The file offset of a valid cartridge pointer that lands inside an image of `image_length` bytes.
inline std::optional<std::uint32_t> gba_pointer_offset(std::uint32_t value, std::uint64_t image_length) {
    if ((value >> 25) != (kGbaRomBase >> 25)) return std::nullopt;
    const std::uint32_t offset = value - kGbaRomBase;
    if (offset >= image_length) return std::nullopt;
    return offset;
}

// Reads the pointer stored at `at` and converts it; nothing when the 4 bytes or the target are outside.
inline std::optional<std::uint32_t> read_gba_pointer(ByteView image, std::uint64_t at) {
    if (!fits(at, 4, image.size())) return std::nullopt;
    return gba_pointer_offset(read_u32le(image, at), image.size());
}

}  // namespace varnok
