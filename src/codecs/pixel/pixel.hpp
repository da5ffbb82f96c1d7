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

Palette bgr555_to_rgba(ByteView data, bool index0_transparent);
RomResult<Bytes> decode_4bpp_tiled(ByteView data, std::uint64_t tiles_w, std::uint64_t tiles_h, const Palette& palette);
RomResult<Bytes> decode_4bpp_linear(ByteView data, std::uint64_t width, std::uint64_t height, const Palette& palette);
void draw_tile(std::span<std::uint8_t> canvas, std::uint64_t canvas_width, std::uint64_t x, std::uint64_t y,
               ByteView tile, const Palette& palette, bool flip_h, bool flip_v, bool opaque);

}  // namespace varnok
