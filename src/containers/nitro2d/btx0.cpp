/*
 * Decodes the 4-bit textures of a BTX0 file into two RGBA strips that differ only in the palette
 * used. tex0_block narrows the file to its TEX0 block, and offsets from there on count from that
 * block's start. Palettes 0 and 1 are read first, then the first texture's size fixes the slot
 * size for the whole strip. Each texture is drawn into the slot matching its index, so a skipped
 * one leaves a transparent gap and does not shift the others.
 */
#include "containers/nitro2d/btx0.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/magic.hpp"

namespace varnok {
namespace {

RomExtractorError tex0_error(std::string reason) {
    return RomExtractorError::corrupt_container("BTX0-TEX0", std::move(reason));
}

// Offsets of the TEX0 block header, from the block's start.
struct Tex0Header {
    std::uint64_t texture_dictionary;
    std::uint64_t texture_data;
    std::uint64_t palette_dictionary;
    std::uint64_t palette_data;
};

// The last field ends at byte 60, which is why tex0_block refuses shorter blocks.
Tex0Header read_tex0_header(ByteView block) {
    return {read_u16le(block, 0x0E), read_u32le(block, 0x14), read_u16le(block, 0x34), read_u32le(block, 0x38)};
}

// The caller must already have checked that 8 bytes at `dictionary` lie inside the block.
std::uint8_t dictionary_count(ByteView block, std::uint64_t dictionary) {
    return block[dictionary + 1];
}

// The stored offset counts from the dictionary's own start. The result may lie outside the block,
// so callers check it before reading there.
std::uint64_t dictionary_info(ByteView block, std::uint64_t dictionary) {
    return dictionary + read_u16le(block, dictionary + 6);
}

// Palette entry k: up to 16 colours, colour 0 transparent; 16 empty colours when it lies outside.
Palette read_palette(ByteView block, const Tex0Header& header, std::uint64_t k) {
    // Skips a 4-byte head, then 4 bytes per entry. The stored value counts 8-byte units, so 4
    // means 32 bytes into the palette data. An entry outside the block falls back to offset 0, the
    // start of that data.
    const std::uint64_t entry = dictionary_info(block, header.palette_dictionary) + 4 + 4 * k;
    const std::uint64_t offset = fits(entry, 2, block.size()) ? 8 * std::uint64_t{read_u16le(block, entry)} : 0;
    const std::uint64_t position = header.palette_data + offset;
    if (position >= block.size()) return Palette(16, Rgba{0, 0, 0, 0});
    // 16 colours of 2 bytes each make 32 bytes; a block that ends sooner gives a shorter palette.
    return bgr555_to_rgba(block.subspan(position, std::min<std::uint64_t>(32, block.size() - position)), true);
}

struct TextureSize {
    std::uint32_t width;
    std::uint32_t height;
    bool operator==(const TextureSize&) const = default;
};

// Each side is a 3-bit power of two above 8, from 8 to 1024 pixels: a field of 2 gives 8 << 2 =
// 32.
TextureSize texture_size(std::uint32_t parameters) {
    return {8U << ((parameters >> 20) & 7), 8U << ((parameters >> 23) & 7)};
}

// Copies a decoded texture into its column slot of a strip.
void place_texture(Bytes& strip, const Bytes& texture, const Btx0Strips& strips, std::uint64_t slot) {
    // Rows are copied one by one because a texture's rows are not adjacent in the strip. With four
    // 32-pixel textures a row takes 128 bytes and a strip row 512, so row 1 of slot 2 starts at
    // 512 + 256 = 768. The slot must be below the texture count.
    const std::size_t row_bytes = std::size_t{strips.texture_width} * 4;
    const std::size_t strip_row_bytes = std::size_t{strips.strip_width} * 4;
    for (std::size_t r = 0; r < strips.texture_height; ++r) {
        std::memcpy(strip.data() + r * strip_row_bytes + slot * row_bytes, texture.data() + r * row_bytes, row_bytes);
    }
}

// Draws texture g into both strips; a texture of another size or outside the block is skipped.
RomResult<void> draw_texture(Btx0Strips& strips, ByteView block, const Tex0Header& header, std::uint32_t parameters,
                             std::uint64_t g, const Palette& normal, const Palette& shiny) {
    if (texture_size(parameters) != TextureSize{strips.texture_width, strips.texture_height}) return {};
    // Two pixels share a byte, so a 32x32 texture takes 512 bytes.
    const std::uint64_t length = std::uint64_t{strips.texture_width} * strips.texture_height / 2;
    // The low 16 bits count 8-byte units: 0x40 means 512 bytes into the texture data.
    const std::uint64_t start = header.texture_data + 8 * std::uint64_t{parameters & 0xFFFF};
    if (!fits(start, length, block.size())) return {};
    const ByteView texels = block.subspan(start, length);
    auto normal_texture = decode_4bpp_linear(texels, strips.texture_width, strips.texture_height, normal);
    if (!normal_texture) return fail(std::move(normal_texture.error()));
    place_texture(strips.normal, *normal_texture, strips, g);
    auto shiny_texture = decode_4bpp_linear(texels, strips.texture_width, strips.texture_height, shiny);
    if (!shiny_texture) return fail(std::move(shiny_texture.error()));
    place_texture(strips.shiny, *shiny_texture, strips, g);
    return {};
}

// The returned view borrows from `data` and runs to the end of the file, not to a stored block
// size.
RomResult<ByteView> tex0_block(ByteView data) {
    if (data.size() < 80 || !magic_at(data, 0, "BTX0")) {
        return fail(RomExtractorError::corrupt_container("BTX0", "missing BTX0 header magic"));
    }
    const std::uint64_t offset = read_u32le(data, 16);
    if (offset > data.size()) return fail(tex0_error("TEX0 offset out of bounds"));
    const ByteView block = data.subspan(offset);
    if (block.size() < 60 || !magic_at(block, 0, "TEX0")) return fail(tex0_error("missing TEX0 block magic"));
    return block;
}

}  // namespace

RomResult<Btx0Strips> decode_btx0_strips(ByteView data) {
    auto opened = tex0_block(data);
    if (!opened) return fail(std::move(opened.error()));
    const ByteView block = *opened;
    const std::uint64_t rest = block.size();
    const Tex0Header header = read_tex0_header(block);
    // The 8 bytes cover the dictionary fields read at +1 and +6. Palette data must start inside
    // the block, so the fallback offset 0 in read_palette finds at least one byte.
    if (header.texture_dictionary + 8 > rest || header.palette_dictionary + 8 > rest || header.palette_data >= rest) {
        return fail(tex0_error("invalid TEX0/PLTT offsets"));
    }
    const std::uint8_t texture_count = dictionary_count(block, header.texture_dictionary);
    const std::uint8_t palette_count = dictionary_count(block, header.palette_dictionary);
    if (texture_count == 0 || palette_count == 0) return fail(tex0_error("zero textures or palettes in BTX0"));

    const Palette normal = read_palette(block, header, 0);
    // With a single palette both strips come out identical.
    const Palette shiny = read_palette(block, header, palette_count == 1 ? 0 : 1);

    const std::uint64_t info = dictionary_info(block, header.texture_dictionary);
    // Covers the 4-byte head and the first entry's parameters, which set the size for all slots.
    if (info + 8 > rest) return fail(tex0_error("missing first texture entry"));
    const TextureSize size = texture_size(read_u32le(block, info + 4));

    Btx0Strips strips;
    strips.texture_count = texture_count;
    strips.texture_width = size.width;
    strips.texture_height = size.height;
    // At most 255 * 1024 = 261,120, well within 32 bits.
    strips.strip_width = texture_count * size.width;
    strips.strip_height = size.height;
    const std::uint64_t pixels = std::uint64_t{strips.strip_width} * strips.strip_height;
    if (pixels > kMaxDecodedPixels) {
        return fail(tex0_error(fmt::format("strip of {}x{} pixels exceeds the decode limit", strips.strip_width,
                                           strips.strip_height)));
    }
    // Zero bytes are transparent pixels, which is what skipped slots keep.
    strips.normal.assign(pixels * 4, 0);
    strips.shiny.assign(pixels * 4, 0);

    for (std::uint64_t g = 0; g < texture_count; ++g) {
        const std::uint64_t entry = info + 4 + 8 * g;
        // Later entries lie even further on, so the loop can stop here.
        if (!fits(entry, 4, rest)) break;
        auto drawn = draw_texture(strips, block, header, read_u32le(block, entry), g, normal, shiny);
        if (!drawn) return fail(std::move(drawn.error()));
    }
    return strips;
}

}  // namespace varnok
