#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

using Rgba = std::array<std::uint8_t, 4>;  // R, G, B, A
using Palette = std::vector<Rgba>;         // an index beyond the end reads as (0, 0, 0, 0)

struct RgbaImage {
    Bytes pixels;  // width * height * 4 bytes, rows top to bottom
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Readers whose image size follows from stored counts alone (not bounded by their data) refuse
// images above this many pixels rather than allocate them.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 24;

// The colour of `index`, or the empty colour beyond the end of the palette.
inline Rgba palette_colour(const Palette& palette, std::size_t index) {
    return index < palette.size() ? palette[index] : Rgba{0, 0, 0, 0};
}

Palette bgr555_to_rgba(ByteView data, bool index0_transparent);
RomResult<Bytes> decode_4bpp_tiled(ByteView data, std::uint64_t tiles_w, std::uint64_t tiles_h, const Palette& palette);
RomResult<Bytes> decode_4bpp_linear(ByteView data, std::uint64_t width, std::uint64_t height, const Palette& palette);
void draw_tile(std::span<std::uint8_t> canvas, std::uint64_t canvas_width, std::uint64_t x, std::uint64_t y,
               ByteView tile, const Palette& palette, bool flip_h, bool flip_v, bool opaque);

// The colours of indices 0 to 15, looked up once per image rather than once per pixel.
using NibbleColours = std::array<Rgba, 16>;
inline NibbleColours nibble_colours(const Palette& palette) {
    NibbleColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = palette_colour(palette, i);
    return colours;
}

// Writes one 32-byte 4-bit tile at (x, y) through `colours`, every pixel, index 0 included.
// The caller guarantees the tile is 32 bytes and lies wholly inside the canvas.
void put_4bpp_tile(std::span<std::uint8_t> canvas, std::size_t canvas_width, std::size_t x, std::size_t y,
                   ByteView tile, const NibbleColours& colours);

}  // namespace varnok
