/*
 * Draws the metatiles of a primary tileset, and optionally a secondary one, into two RGBA atlases
 * of equal size and encodes them as WebP. draw_tileset_layers first fills one shared palette table
 * and one shared tile store from both tilesets, because a metatile's entries index those shared
 * tables whichever tileset it belongs to; only then does it draw. Failure to load tiles ends the
 * call with an error, whereas palettes or metatiles outside the image are skipped and leave their
 * defaults.
 */
#include "containers/gba/tileset_atlas.hpp"

#include <algorithm>
#include <array>

#include "codecs/lz/lz.hpp"
#include "codecs/pixel/pixel.hpp"
#include "codecs/pixel/webp.hpp"

namespace varnok {

namespace {

constexpr std::uint64_t kTileBytes = 32;
constexpr std::uint64_t kTileCount = 1024;
constexpr std::uint64_t kPaletteBytes = 32;
constexpr std::uint64_t kPaletteCount = 16;
constexpr std::uint64_t kLastLoadedPalette = 12;
constexpr std::uint64_t kMetatileBytes = 16;
constexpr std::uint64_t kMetatilesPerRow = 16;
constexpr std::uint64_t kCellSize = 16;
constexpr std::uint64_t kAtlasWidth = kMetatilesPerRow * kCellSize;

struct LayoutSizes {
    std::uint64_t primary_palettes;  // n
    std::uint64_t primary_tiles;     // P: also the primary metatile count
    std::uint64_t secondary_cap;     // secondary metatile cap before the gap rule
};

// In both layouts the primary count and the secondary cap add up to 1,024 (640 + 384 or 512 +
// 512), the size of the tile store and of the default atlas with a secondary.
LayoutSizes layout_sizes(GbaLayout layout) {
    return layout == GbaLayout::Slot1 ? LayoutSizes{7, 640, 384} : LayoutSizes{6, 512, 512};
}

using PaletteTable = std::array<Palette, kPaletteCount>;
using TileStore = std::array<std::uint8_t, kTileCount * kTileBytes>;

ByteView tail_from(ByteView image, std::uint64_t offset) {
    return offset <= image.size() ? image.subspan(offset) : ByteView{};
}

// `k` is both the slot in the shared table and the index in the record's own palette block. A
// Slot1 secondary therefore starts at its palette 7, 224 bytes into its block, not at its palette
// 0. Slots 13 to 15 are not loaded and stay value-initialised.
void load_palettes(ByteView image, const TilesetRecord& record, std::uint64_t first, std::uint64_t end,
                   PaletteTable& palettes) {
    for (std::uint64_t k = first; k < end; ++k) {
        const std::uint64_t at = record.palettes_offset + kPaletteBytes * k;
        if (fits(at, kPaletteBytes, image.size())) {
            palettes[k] = bgr555_to_rgba(image.subspan(at, kPaletteBytes), false);
        }
    }
}

// Copies at most `capacity` bytes of the record's tiles into the store from tile `first_tile` on.
RomResult<void> load_tiles(ByteView image, const TilesetRecord& record, std::uint64_t first_tile,
                           std::uint64_t tile_count, TileStore& store) {
    auto tiles = load_tile_data(image, record.tiles_offset, record.compressed, tile_count);
    if (!tiles) return fail(std::move(tiles.error()));
    // Compressed data can unpack to more than `tile_count` tiles. Without the clamp, primary tiles
    // would spill into the secondary's part, and secondary tiles past the store's end. Short data
    // leaves zeros behind.
    const std::uint64_t count = std::min<std::uint64_t>(tiles->size(), tile_count * kTileBytes);
    std::copy_n(tiles->begin(), count, store.begin() + first_tile * kTileBytes);
    return {};
}

// Secondary metatiles are capped by the room between the metatiles and the attribute table.
std::uint64_t secondary_cap(const TilesetRecord& secondary, std::uint64_t cap) {
    if (secondary.attributes_offset <= secondary.metatiles_offset) return cap;
    // With a cap of 384, a gap of 4,096 bytes gives 256 metatiles, while 8,192 bytes would give
    // 512 and falls back to 384. A gap below 16 bytes gives 0 and also yields the cap.
    const std::uint64_t gap = (secondary.attributes_offset - secondary.metatiles_offset) / kMetatileBytes;
    return gap >= 1 && gap <= cap ? gap : cap;
}

// Eight 16-bit entries form one 16 x 16 cell: the first four are the bottom layer's quadrants, the
// last four the top's, in row order. Entry 0x5C03 means tile 3, both flips, palette 5. Metatile 37
// lands at x = 80, y = 32, and its entry 6 goes 8 pixels lower in the top layer. The 10-bit tile
// and 4-bit palette numbers cannot leave their 1,024 and 16 slots.
void draw_metatile(ByteView metatile, std::uint64_t j, const TileStore& store, const PaletteTable& palettes,
                   Bytes& bottom, Bytes& top) {
    const std::uint64_t cell_x = kCellSize * (j % kMetatilesPerRow);
    const std::uint64_t cell_y = kCellSize * (j / kMetatilesPerRow);
    for (std::uint64_t k = 0; k < 8; ++k) {
        const std::uint16_t entry = read_u16le(metatile, 2 * k);
        const std::uint64_t tile = entry & 0x3FF;
        const bool flip_h = (entry >> 10) & 1;
        const bool flip_v = (entry >> 11) & 1;
        const bool bottom_layer = k < 4;
        draw_tile(bottom_layer ? bottom : top, kAtlasWidth, cell_x + 8 * (k & 1), cell_y + 8 * ((k >> 1) & 1),
                  ByteView(store).subspan(tile * kTileBytes, kTileBytes), palettes[entry >> 12], flip_h, flip_v,
                  bottom_layer);
    }
}

}  // namespace

// LZ10 data gets the whole rest of the image because its packed length is not known beforehand.
// Raw tiles are cut at the image's end without an error, so callers must accept a short result.
RomResult<Bytes> load_tile_data(ByteView image, std::uint32_t tiles_offset, bool compressed, std::uint64_t tile_count) {
    const ByteView tail = tail_from(image, tiles_offset);
    if (compressed) return lz10_decompress(tail);
    const std::uint64_t wanted = tile_count * kTileBytes;
    const auto taken = tail.first(std::min<std::uint64_t>(wanted, tail.size()));
    return Bytes(taken.begin(), taken.end());
}

RomResult<TilesetPixels> draw_tileset_layers(ByteView image, GbaLayout layout, const TilesetRecord& primary,
                                             const std::optional<TilesetRecord>& secondary,
                                             std::optional<std::uint64_t> metatile_limit) {
    const LayoutSizes sizes = layout_sizes(layout);

    PaletteTable palettes{};
    load_palettes(image, primary, 0, sizes.primary_palettes, palettes);
    if (secondary) load_palettes(image, *secondary, sizes.primary_palettes, kLastLoadedPalette + 1, palettes);

    TileStore store{};
    if (auto loaded = load_tiles(image, primary, 0, sizes.primary_tiles, store); !loaded) {
        return fail(std::move(loaded.error()));
    }
    if (secondary) {
        auto loaded = load_tiles(image, *secondary, sizes.primary_tiles, kTileCount - sizes.primary_tiles, store);
        if (!loaded) return fail(std::move(loaded.error()));
    }

    const std::uint64_t cap = secondary ? secondary_cap(*secondary, sizes.secondary_cap) : 0;
    const std::uint64_t count = metatile_limit.value_or(secondary ? kTileCount : sizes.primary_tiles);
    // Rounds up to whole rows, with at least one so that the atlas is never empty: a limit of 20
    // gives 2 rows (32 pixels), a limit of 0 gives 1.
    const std::uint64_t rows = std::max<std::uint64_t>(1, (count + kMetatilesPerRow - 1) / kMetatilesPerRow);
    const std::uint64_t height = rows * kCellSize;
    Bytes bottom(kAtlasWidth * height * 4, 0);
    Bytes top(bottom.size(), 0);

    // Past the primary metatiles and the secondary cap every cell stays empty.
    const std::uint64_t drawable = std::min(count, sizes.primary_tiles + cap);
    for (std::uint64_t j = 0; j < drawable; ++j) {
        const bool from_primary = j < sizes.primary_tiles;
        // `secondary` is dereferenced only when present: without it `cap` is 0, so `drawable` ends
        // at the primary count and `from_primary` holds throughout.
        const TilesetRecord& record = from_primary ? primary : *secondary;
        const std::uint64_t index = from_primary ? j : j - sizes.primary_tiles;
        const std::uint64_t at = record.metatiles_offset + kMetatileBytes * index;
        if (!fits(at, kMetatileBytes, image.size())) continue;
        draw_metatile(image.subspan(at, kMetatileBytes), j, store, palettes, bottom, top);
    }

    const auto width = static_cast<std::uint32_t>(kAtlasWidth);
    const auto atlas_height = static_cast<std::uint32_t>(height);
    return TilesetPixels{{std::move(bottom), width, atlas_height}, {std::move(top), width, atlas_height}};
}

RomResult<TilesetLayers> render_tileset_layers(ByteView image, GbaLayout layout, const TilesetRecord& primary,
                                               const std::optional<TilesetRecord>& secondary,
                                               std::optional<std::uint64_t> metatile_limit) {
    auto layers = draw_tileset_layers(image, layout, primary, secondary, metatile_limit);
    if (!layers) return fail(std::move(layers.error()));
    // Both layers must encode; if either fails, the caller gets that error and no partial pair.
    auto bottom = encode_webp(layers->bottom.pixels, layers->bottom.width, layers->bottom.height);
    if (!bottom) return fail(std::move(bottom.error()));
    auto top = encode_webp(layers->top.pixels, layers->top.width, layers->top.height);
    if (!top) return fail(std::move(top.error()));
    return TilesetLayers{std::move(*bottom), std::move(*top)};
}

}  // namespace varnok
