/*
 * Turns 15-bit palettes and 4-bit indexed graphics into RGBA bytes. The two image decoders compute
 * the bytes they need in 128-bit arithmetic, reject short input, and only then allocate; both look
 * colours up in a 16-entry table built once. draw_tile instead composes single tiles onto an
 * existing canvas, with flips and transparency, and checks every pixel's position itself.
 */
#include "codecs/pixel/pixel.hpp"

#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace varnok {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// A byte count too large for 64 bits is reported as the largest one: still "at least" that many,
// and more than any slice can hold, so a wrapped product never passes a length check.
std::uint64_t saturate(Wide value) {
    return value > kMax64 ? kMax64 : static_cast<std::uint64_t>(value);
}

std::uint64_t tiled_needed_bytes(std::uint64_t tiles_w, std::uint64_t tiles_h) {
    const Wide tiles = static_cast<Wide>(tiles_w) * tiles_h;
    // A tile takes 32 bytes. A count already above 64 bits is left unmultiplied, since times 32 it
    // could wrap even 128 bits.
    return saturate(tiles > kMax64 ? tiles : tiles * 32);
}

std::uint64_t linear_needed_bytes(std::uint64_t width, std::uint64_t height) {
    // Two pixels share a byte, and an odd pixel count rounds down: 3x3 needs 4 bytes.
    return saturate(static_cast<Wide>(width) * height / 2);
}

std::uint8_t expand5(unsigned channel) {
    // Repeating the top bits at the bottom spreads 0 to 31 over the full range: 31 becomes 248 | 7
    // = 255, and 16 becomes 128 | 4 = 132.
    return static_cast<std::uint8_t>((channel << 3) | (channel >> 2));
}

void put_pixel(std::span<std::uint8_t> canvas, std::size_t byte_offset, const Rgba& colour) {
    std::memcpy(canvas.data() + byte_offset, colour.data(), colour.size());
}

// Byte offset of pixel (x, y) of a canvas `width` pixels wide; false when it cannot be represented.
bool pixel_byte_offset(std::uint64_t x, std::uint64_t y, std::uint64_t width, std::uint64_t& offset) {
    std::uint64_t index = 0;
    // The && order matters: each step uses the index left by the one before, and offset is only
    // meaningful when the result is true.
    return !__builtin_mul_overflow(y, width, &index) && !__builtin_add_overflow(index, x, &index) &&
           !__builtin_mul_overflow(index, std::uint64_t{4}, &offset);
}

}  // namespace

Palette bgr555_to_rgba(ByteView data, bool index0_transparent) {
    // An odd last byte is ignored, and empty data gives an empty palette.
    Palette palette(data.size() / 2);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const unsigned value = read_u16le(data, 2 * i);
        // Red is in the low five bits and bit 15 is unused: 0x7C1F becomes (255, 0, 255, 255).
        palette[i] = {expand5(value & 0x1F), expand5((value >> 5) & 0x1F), expand5((value >> 10) & 0x1F), 255};
    }
    if (index0_transparent && !palette.empty()) palette[0] = {0, 0, 0, 0};
    return palette;
}

void put_4bpp_tile(std::span<std::uint8_t> canvas, std::size_t canvas_width, std::size_t x, std::size_t y,
                   ByteView tile, const NibbleColours& colours) {
    for (std::size_t r = 0; r < 8; ++r) {
        // In a canvas 16 pixels wide, row 1 of the tile at (8, 8) starts at (9 * 16 + 8) * 4 =
        // 608.
        std::uint8_t* out = canvas.data() + ((y + r) * canvas_width + x) * 4;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint8_t packed = tile[4 * r + k];
            // The low nibble is the left pixel of the pair.
            std::memcpy(out, colours[packed & 0x0F].data(), 4);
            std::memcpy(out + 4, colours[packed >> 4].data(), 4);
            out += 8;
        }
    }
}

RomResult<Bytes> decode_4bpp_tiled(ByteView data, std::uint64_t tiles_w, std::uint64_t tiles_h,
                                   const Palette& palette) {
    const std::uint64_t needed = tiled_needed_bytes(tiles_w, tiles_h);
    if (data.size() < needed) {
        return fail(RomExtractorError::corrupt_container(
            "4bpp-tiled",
            fmt::format("expected at least {} bytes for {}x{} tiles, got {}", needed, tiles_w, tiles_h, data.size())));
    }
    // needed <= data.size(), so every product below fits: 64 pixels of 4 bytes per 32-byte tile.
    Bytes out(needed * 8, 0);
    // Leaves before the loops: with zero tiles across, a huge tiles_h would otherwise still be
    // counted through.
    if (needed == 0) return out;
    const std::size_t width = tiles_w * 8;
    const NibbleColours colours = nibble_colours(palette);
    for (std::size_t ty = 0; ty < tiles_h; ++ty) {
        for (std::size_t tx = 0; tx < tiles_w; ++tx) {
            const std::size_t t = ty * tiles_w + tx;
            // Tiles are stored one after another, row by row, and the size check above keeps each
            // slice inside the data.
            put_4bpp_tile(out, width, tx * 8, ty * 8, data.subspan(t * 32, 32), colours);
        }
    }
    return out;
}

RomResult<Bytes> decode_4bpp_linear(ByteView data, std::uint64_t width, std::uint64_t height,
                                    const Palette& palette) {
    const std::uint64_t needed = linear_needed_bytes(width, height);
    if (data.size() < needed) {
        return fail(RomExtractorError::corrupt_container(
            "4bpp-linear",
            fmt::format("expected at least {} bytes for {}x{}, got {}", needed, width, height, data.size())));
    }
    // width * height <= 2 * needed + 1 <= 2 * data.size() + 1, so it fits.
    const std::size_t pixel_count = width * height;
    // Zero-filled because an odd pixel count leaves the last pixel unwritten: 3x3 reads 4 bytes
    // for 8 pixels, and the ninth stays transparent black.
    Bytes out(pixel_count * 4, 0);
    const NibbleColours colours = nibble_colours(palette);
    for (std::size_t i = 0; i < needed; ++i) {
        const std::uint8_t packed = data[i];
        put_pixel(out, i * 8, colours[packed & 0x0F]);
        put_pixel(out, i * 8 + 4, colours[packed >> 4]);
    }
    return out;
}

void draw_tile(std::span<std::uint8_t> canvas, std::uint64_t canvas_width, std::uint64_t x, std::uint64_t y,
               ByteView tile, const Palette& palette, bool flip_h, bool flip_v, bool opaque) {
    // A short tile draws nothing and reports no error.
    if (tile.size() < 32) return;
    const Rgba colour0 = palette_colour(palette, 0);
    // Entry 0 may have been cleared to transparent by bgr555_to_rgba, so opaque drawing keeps its
    // RGB and forces full alpha.
    const Rgba opaque0 = {colour0[0], colour0[1], colour0[2], 255};
    for (std::uint64_t r = 0; r < 8; ++r) {
        const std::uint64_t source_row = flip_v ? 7 - r : r;
        for (std::uint64_t c = 0; c < 8; ++c) {
            const std::uint64_t source_col = flip_h ? 7 - c : c;
            const std::uint8_t packed = tile[source_row * 4 + source_col / 2];
            // Flips change only the source position: with flip_h, c = 0 reads column 7, the high
            // nibble of the row's fourth byte.
            const unsigned index = (source_col & 1) != 0 ? packed >> 4 : packed & 0x0F;
            // Skipping leaves what the canvas already holds, so tiles can be layered.
            if (index == 0 && !opaque) continue;
            std::uint64_t offset = 0;
            std::uint64_t px = 0;
            std::uint64_t py = 0;
            // A pixel whose position overflows or whose four bytes lie outside the canvas buffer
            // is dropped alone; the rest of the tile is still drawn.
            if (__builtin_add_overflow(x, c, &px) || __builtin_add_overflow(y, r, &py) ||
                !pixel_byte_offset(px, py, canvas_width, offset) || !fits(offset, 4, canvas.size())) {
                continue;
            }
            put_pixel(canvas, offset, index == 0 ? opaque0 : palette_colour(palette, index));
        }
    }
}

}  // namespace varnok
