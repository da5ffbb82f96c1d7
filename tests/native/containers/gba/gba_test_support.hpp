#pragma once

#include <webp/decode.h>

#include <array>
#include <cstdint>
#include <optional>

#include "io/bytes.hpp"

namespace varnok::gba_test {

using Colour = std::array<std::uint8_t, 4>;

struct Decoded {
    Bytes rgba;
    int width = 0;
    int height = 0;

    Colour at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Decodes a WebP file back to straight RGBA with libwebp.
inline std::optional<Decoded> decode_webp(ByteView webp) {
    Decoded out;
    std::uint8_t* pixels = WebPDecodeRGBA(webp.data(), webp.size(), &out.width, &out.height);
    if (pixels == nullptr) return std::nullopt;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 4);
    WebPFree(pixels);
    return out;
}

// A BGR555 colour as 8-bit RGBA, written out independently of the reader's converter.
inline Colour bgr555(std::uint16_t value) {
    const auto expand = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
    return {expand(value & 31), expand((value >> 5) & 31), expand((value >> 10) & 31), 255};
}

// Colour `index` of the BGR555 palette bytes at `palette`; transparent beyond its end.
inline Colour palette_colour(ByteView palette, std::uint64_t index) {
    if (2 * index + 2 > palette.size()) return {0, 0, 0, 0};
    return bgr555(read_u16le(palette, 2 * index));
}

// The 4-bit index of pixel (x, y) of a picture stored as 8x8 tiles, `tiles_w` tiles per row.
inline std::uint8_t tiled_index(ByteView data, std::uint64_t tiles_w, std::uint64_t x, std::uint64_t y) {
    const std::uint64_t tile = (y / 8) * tiles_w + x / 8;
    const std::uint8_t byte = data[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 == 0 ? byte & 0x0F : byte >> 4;
}

inline void patch_u32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace varnok::gba_test
