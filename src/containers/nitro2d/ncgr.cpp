/*
 * Draws the character data of an NCGR file as an RGBA image. Both public decoders pass through
 * open_character_file, which decompresses and checks the magics so that the header fields can be
 * read. The usual path then finds the pixel range, settles the tile grid and picks one of four
 * decoders by depth and mapping. The battle path applies only when has_battle_layout accepts the
 * header; otherwise it joins the usual path with the data already opened.
 */
#include "containers/nitro2d/ncgr.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>

#include "codecs/lz/lz.hpp"
#include "containers/nitro2d/magic.hpp"

namespace varnok {
namespace {

constexpr std::uint16_t kDerivedDimension = 0xFFFF;
// 144 tiles of 32 bytes, which is 96 * 96 pixels at 4 bits each.
constexpr std::uint64_t kBattlePixelBytes = 4608;
constexpr std::uint32_t kBattleSide = 96;

// The fields of the character chunk, read once the magics are known to be there.
struct CharacterHeader {
    std::uint16_t tile_rows;
    std::uint16_t tile_columns;
    std::uint32_t depth;
    std::uint32_t mapping;
    std::uint32_t size;
    std::uint32_t offset;

    // Depth 4 alone means 8 bits per pixel; any other value is drawn as 4 bits.
    bool eight_bit() const { return depth == 4; }
    bool linear() const { return mapping == 1; }
    // The stored offset counts from byte 24, which is 8 bytes into the chunk at 16.
    std::uint64_t data_start() const { return 24 + std::uint64_t{offset}; }
};

// Needs 48 bytes, the minimum that open_character_file enforces, since the last field ends there.
CharacterHeader read_header(ByteView data) {
    return {read_u16le(data, 24), read_u16le(data, 26), read_u32le(data, 28),
            read_u32le(data, 36), read_u32le(data, 40), read_u32le(data, 44)};
}

// Decompressed data with both magics checked.
RomResult<Bytes> open_character_file(ByteView input) {
    auto decompressed = maybe_decompress(input);
    if (!decompressed) return decompressed;
    if (!has_file_and_chunk_magic(*decompressed, 48, "RGCN", "RAHC")) {
        return fail(RomExtractorError::corrupt_container("NCGR", "missing RGCN/RAHC magic"));
    }
    return decompressed;
}

struct TileGrid {
    std::uint64_t columns;
    std::uint64_t rows;
};

bool is_unset(std::uint16_t dimension) {
    return dimension == 0 || dimension == kDerivedDimension;
}

// Stored dimensions count only when both are set; if either is missing, both are derived from the
// data size. 144 tiles become 12x12 and 32 become 4x8. Otherwise up to 8 columns are used and the
// rows round up: 20 tiles give 8 columns and (20 + 7) / 8 = 3 rows, the last one partly empty.
TileGrid tile_grid(const CharacterHeader& header) {
    if (!is_unset(header.tile_columns) && !is_unset(header.tile_rows)) {
        return {header.tile_columns, header.tile_rows};
    }
    const std::uint64_t tiles = header.size / (header.eight_bit() ? 64 : 32);
    if (tiles == 144) return {12, 12};
    if (tiles == 32) return {4, 8};
    // The lower bound of 1 prevents a division by zero. Data smaller than one tile gives 0 rows
    // and so an image without height.
    const std::uint64_t columns = std::clamp<std::uint64_t>(tiles, 1, 8);
    return {columns, (tiles + columns - 1) / columns};
}

// `pixel` counts whole pixels, not bytes, and must lie inside `out`, as nothing is checked here.
void put_colour(Bytes& out, std::uint64_t pixel, const Palette& palette, std::uint8_t index) {
    const Rgba colour = palette_colour(palette, index);
    std::memcpy(out.data() + pixel * 4, colour.data(), colour.size());
}

void draw_8bpp_linear(Bytes& out, ByteView pixels, const Palette& palette) {
    // The smaller count wins: short data leaves the rest empty and surplus data is ignored.
    const std::uint64_t count = std::min<std::uint64_t>(out.size() / 4, pixels.size());
    for (std::uint64_t i = 0; i < count; ++i) put_colour(out, i, palette, pixels[i]);
}

// Whole tiles in row-major order until the data runs out; the rest stays empty.
void draw_8bpp_tiled(Bytes& out, ByteView pixels, const TileGrid& grid, const Palette& palette) {
    const std::uint64_t width = grid.columns * 8;
    // Rounds down, so a partial last tile is not drawn.
    const std::uint64_t tiles = std::min(grid.columns * grid.rows, std::uint64_t{pixels.size() / 64});
    for (std::uint64_t k = 0; k < tiles; ++k) {
        // With 8 columns, tile 9 lands at left 8, top 8 and reads its 64 indices from byte 576.
        const std::uint64_t left = (k % grid.columns) * 8;
        const std::uint64_t top = (k / grid.columns) * 8;
        for (std::uint64_t r = 0; r < 8; ++r) {
            for (std::uint64_t c = 0; c < 8; ++c) {
                put_colour(out, (top + r) * width + left + c, palette, pixels[k * 64 + r * 8 + c]);
            }
        }
    }
}

RomResult<Bytes> decode_8bpp(ByteView pixels, const CharacterHeader& header, const TileGrid& grid,
                             const Palette& palette) {
    const std::uint64_t width = grid.columns * 8;
    const std::uint64_t height = grid.rows * 8;
    // Checked before allocating, because stored dimensions can ask for far more pixels than the
    // data holds.
    if (width * height > kMaxDecodedPixels) {
        return fail(RomExtractorError::corrupt_container(
            "NCGR", fmt::format("8bpp image of {}x{} pixels exceeds the decode limit", width, height)));
    }
    Bytes out(width * height * 4, 0);
    if (header.linear()) {
        draw_8bpp_linear(out, pixels, palette);
    } else {
        draw_8bpp_tiled(out, pixels, grid, palette);
    }
    return out;
}

RomResult<RgbaImage> decode_character_data(ByteView data, const Palette& palette) {
    const CharacterHeader header = read_header(data);
    // Once this passes, the subspan below lies fully inside the data.
    if (header.size == 0 || !fits(header.data_start(), header.size, data.size())) {
        return fail(RomExtractorError::corrupt_container("NCGR", "pixel buffer out of bounds"));
    }
    const ByteView pixels = data.subspan(header.data_start(), header.size);
    const TileGrid grid = tile_grid(header);
    // At most 65,534 tiles of 8 pixels a side: both fit in 32 bits.
    const auto width = static_cast<std::uint32_t>(grid.columns * 8);
    const auto height = static_cast<std::uint32_t>(grid.rows * 8);
    RomResult<Bytes> decoded = header.eight_bit()  ? decode_8bpp(pixels, header, grid, palette)
                               : header.linear() ? decode_4bpp_linear(pixels, width, height, palette)
                                                 : decode_4bpp_tiled(pixels, grid.columns, grid.rows, palette);
    if (!decoded) return fail(std::move(decoded.error()));
    return RgbaImage{std::move(*decoded), width, height};
}

// Unlike is_unset, this does not accept 0 as a derived dimension.
bool is_battle_dimension(std::uint16_t dimension) {
    return dimension == 12 || dimension == kDerivedDimension;
}

bool has_battle_layout(const CharacterHeader& header, std::uint64_t data_size) {
    return is_battle_dimension(header.tile_columns) && is_battle_dimension(header.tile_rows) && header.depth == 3 &&
           header.mapping == 0 && header.size == kBattlePixelBytes &&
           fits(header.data_start(), kBattlePixelBytes, data_size);
}

// Four blocks of 8x8-pixel tiles, filled one after another from the data.
struct BattleBlock {
    std::uint32_t left;
    std::uint32_t top;
    std::uint32_t columns;
    std::uint32_t rows;
};
// In data order the blocks begin at tiles 0, 64, 96 and 128. Together they hold 144 tiles, exactly
// kBattlePixelBytes, and cover the 96x96 image without overlap.
constexpr std::array<BattleBlock, 4> kBattleBlocks = {{
    {0, 0, 8, 8},
    {64, 0, 4, 8},
    {0, 64, 8, 4},
    {64, 64, 4, 4},
}};

RgbaImage decode_battle_blocks(ByteView pixels, const Palette& palette) {
    RgbaImage image{Bytes(std::size_t{kBattleSide} * kBattleSide * 4, 0), kBattleSide, kBattleSide};
    const NibbleColours colours = nibble_colours(palette);
    // Runs on across blocks and is never reset. Tile 70 is the seventh of the second block: row 1,
    // column 2, drawn at x = 64 + 16 = 80, y = 8 from byte 2240.
    std::size_t tile = 0;
    for (const BattleBlock& block : kBattleBlocks) {
        for (std::uint32_t r = 0; r < block.rows; ++r) {
            for (std::uint32_t c = 0; c < block.columns; ++c, ++tile) {
                put_4bpp_tile(image.pixels, kBattleSide, block.left + 8 * c, block.top + 8 * r,
                              pixels.subspan(tile * 32, 32), colours);
            }
        }
    }
    return image;
}

}  // namespace

RomResult<RgbaImage> decode_ncgr(ByteView input, const Palette& palette) {
    // Owns the decompressed bytes, so it must outlive the views taken from it below.
    auto data = open_character_file(input);
    if (!data) return fail(std::move(data.error()));
    return decode_character_data(*data, palette);
}

RomResult<RgbaImage> decode_ncgr_owned(Bytes data, const Palette& palette) {
    return decode_ncgr(data, palette);
}

RomResult<RgbaImage> decode_battle_ncgr(ByteView input, const Palette& palette) {
    auto data = open_character_file(input);
    if (!data) return fail(std::move(data.error()));
    const CharacterHeader header = read_header(*data);
    if (!has_battle_layout(header, data->size())) return decode_character_data(*data, palette);
    // has_battle_layout has already checked this range against the data size.
    return decode_battle_blocks(ByteView(*data).subspan(header.data_start(), kBattlePixelBytes), palette);
}

}  // namespace varnok
