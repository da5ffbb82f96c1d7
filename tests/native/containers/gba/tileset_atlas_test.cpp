/*
 * Checks that render_tileset_layers draws a tileset's metatiles into a bottom and a top WebP
 * layer, and that load_tile_data returns the right tile bytes. ImageBuilder places tiles, palettes
 * and metatiles in a small image and hands back the offsets that go into the records. The
 * parameterised test then fills ExpectedAtlas with what should be loaded, primary before
 * secondary, and compares the decoded pixels with that second rendering. Tests with hand-made
 * entries tie flips and palette numbers to fixed pixels without it, and the rest cover failures
 * and short data.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "codecs/lz/lz.hpp"
#include "containers/gba/gba_test_support.hpp"
#include "containers/gba/tileset_atlas.hpp"
#include "fixtures/gba_image_writer.hpp"
#include "fixtures/lz_encoder.hpp"

namespace varnok {
namespace {

using gba_test::Colour;
using gba_test::decode_webp;

constexpr std::uint64_t kTileBytes = 32;

// Number of tiles that belong to the primary; the secondary gets the rest up to 1024, so 384 or
// 512. The same number is the atlas cell where the secondary's metatiles start.
std::uint64_t primary_tiles(GbaLayout layout) { return layout == GbaLayout::Slot1 ? 640 : 512; }
// The primary fills the palettes below this number and the secondary continues from it through 12.
std::uint64_t primary_palettes(GbaLayout layout) { return layout == GbaLayout::Slot1 ? 7 : 6; }

// Metatiles whose entries reach every tile number, both flips and all 16 palettes, with some blank entries.
Bytes metatiles(std::uint64_t count, std::uint32_t seed) {
    fixtures::ByteWriter out;
    for (std::uint64_t m = 0; m < count; ++m) {
        for (std::uint64_t k = 0; k < 8; ++k) {
            // Worked through for m = 2, k = 3, seed 0: tile 74 + 303 = 377, flips 5 % 4 = 1 and
            // palette 9, which pack into 0x9579.
            const std::uint64_t tile = (m * 37 + k * 101 + seed) % 1024;
            const std::uint64_t flips = (m + k) % 4;
            const std::uint64_t palette = (m * 3 + k + seed) % 16;
            // k = 1 and k = 5 are the same corner in the bottom and the top layer, so such a
            // metatile tests blank entries in both.
            const bool blank = (m + seed) % 11 == 0 && (k == 1 || k == 5);
            // Bits 0 to 9 hold the tile, bit 10 the horizontal flip, bit 11 the vertical flip and
            // bits 12 to 15 the palette, the layout ExpectedAtlas::pixel takes apart again.
            out.u16(blank ? 0 : static_cast<std::uint16_t>(tile | (flips << 10) | (palette << 12)));
        }
    }
    return out.take();
}

// Lays out blobs one after another, 4-byte aligned.
class ImageBuilder {
public:
    ImageBuilder() { out_.zeros(0x100); }
    // Returns where the blob really starts, which is after the padding, so the offset has to be
    // read after align and before the bytes go in.
    std::uint32_t put(ByteView data) {
        out_.align(4);
        const auto at = static_cast<std::uint32_t>(out_.size());
        out_.bytes(data);
        return at;
    }
    Bytes take() { return out_.take(); }

private:
    fixtures::ByteWriter out_;
};

// Tiles stay uncompressed even for a compressed set, so the expected pixels can be taken from them
// without running the decompressor.
struct TilesetSource {
    Bytes tiles;  // uncompressed
    bool compressed = false;
    Bytes palettes;
    Bytes metatiles;
    std::int64_t attributes_gap = 0;  // attributes_offset - metatiles_offset
};

// Writes the three blobs and fills the record with their offsets. No attribute data is written:
// attributes_offset is only a number whose distance from the metatiles matters.
TilesetRecord place(ImageBuilder& image, const TilesetSource& source, bool secondary) {
    TilesetRecord record;
    record.compressed = source.compressed;
    record.secondary = secondary;
    record.tiles_offset = image.put(source.compressed ? fixtures::lz10_compress(source.tiles) : source.tiles);
    record.palettes_offset = image.put(source.palettes);
    record.metatiles_offset = image.put(source.metatiles);
    record.attributes_offset = static_cast<std::uint32_t>(record.metatiles_offset + source.attributes_gap);
    return record;
}

// The render worked out pixel by pixel from the sources, independently of the tile drawer.
struct ExpectedAtlas {
    // Room for 1024 tiles. Tiles that are not loaded stay zero and so read as colour index 0.
    std::array<std::uint8_t, 1024 * kTileBytes> store{};
    std::array<Bytes, 16> palettes;                                  // raw BGR555, empty when not loaded
    std::vector<std::optional<std::array<std::uint16_t, 8>>> cells;  // one per atlas cell
    std::uint32_t height = 0;

    Colour pixel(bool top, std::uint64_t x, std::uint64_t y) const {
        // Sixteen cells of 16 pixels make a row: x = 40, y = 20 falls in cell 18, and there in its
        // upper right corner, which is entry 1 for the bottom layer and 5 for the top.
        const auto& cell = cells[(y / 16) * 16 + x / 16];
        if (!cell) return {0, 0, 0, 0};
        const std::uint64_t k = ((y % 16) / 8) * 2 + (x % 16) / 8 + (top ? 4 : 0);
        const std::uint16_t entry = (*cell)[k];
        const std::uint64_t c = (entry & 0x400) ? 7 - x % 8 : x % 8;
        const std::uint64_t r = (entry & 0x800) ? 7 - y % 8 : y % 8;
        // Each tile row takes 4 bytes, and the left pixel of a pair is in the low half of its
        // byte.
        const std::uint8_t byte = store[(entry & 0x3FF) * kTileBytes + r * 4 + c / 2];
        const std::uint8_t index = c % 2 == 0 ? byte & 0x0F : byte >> 4;
        Colour colour = gba_test::palette_colour(palettes[entry >> 12], index);
        // Index 0 is see-through on the top layer, while the bottom layer shows its palette colour
        // at full opacity; the colour is therefore looked up first.
        if (index == 0) {
            if (top) return {0, 0, 0, 0};
            colour[3] = 255;
        }
        return colour;
    }
};

void copy_tiles(ExpectedAtlas& expected, ByteView image, const TilesetRecord& record, const TilesetSource& source,
                std::uint64_t first_tile, std::uint64_t capacity) {
    // Compressed: the source tiles; plain: whatever the image holds from the offset on.
    const ByteView bytes = source.compressed ? ByteView(source.tiles) : image.subspan(record.tiles_offset);
    // Cuts at the set's share of the store: 700 tiles are 22,400 bytes, but a Slot1 primary keeps
    // only 640 x 32 = 20,480. A short source leaves the remaining tiles as they were.
    const std::uint64_t count = std::min<std::uint64_t>(bytes.size(), capacity * kTileBytes);
    std::copy_n(bytes.begin(), count, expected.store.begin() + first_tile * kTileBytes);
}

void copy_palettes(ExpectedAtlas& expected, ByteView image, const TilesetRecord& record, std::uint64_t first,
                   std::uint64_t end) {
    for (std::uint64_t k = first; k < end; ++k) {
        // Addressed by absolute palette number, also for the secondary, whose first used palette
        // is thus not at the start of its data. A palette that does not fit whole stays empty.
        const std::uint64_t at = record.palettes_offset + 32 * k;
        if (at + 32 <= image.size()) expected.palettes[k] = Bytes(image.begin() + at, image.begin() + at + 32);
    }
}

void copy_cells(ExpectedAtlas& expected, ByteView image, const TilesetRecord& record, std::uint64_t first_cell,
                std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = record.metatiles_offset + 16 * i;
        // A metatile cut by the image end leaves its cell empty instead of being drawn in part.
        if (at + 16 > image.size()) continue;
        std::array<std::uint16_t, 8> entries{};
        for (std::size_t k = 0; k < 8; ++k) entries[k] = read_u16le(image, at + 2 * k);
        expected.cells.at(first_cell + i) = entries;
    }
}

void expect_atlas(const Bytes& webp, const ExpectedAtlas& expected, bool top) {
    const auto decoded = decode_webp(webp);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 256);
    ASSERT_EQ(decoded->height, static_cast<int>(expected.height));
    for (int y = 0; y < decoded->height; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(decoded->at(x, y), expected.pixel(top, x, y))
                << (top ? "top" : "bottom") << " at " << x << "," << y;
        }
    }
}

// ---------------------------------------------------------------------------------------------

enum class LastBlob { None, PrimaryTiles, PrimaryPalettes, PrimaryMetatiles };

// One rendering setup with its expected extent. The cell counts are given by hand and not derived,
// so a wrong cap in the renderer cannot be repeated in the expectation.
struct AtlasCase {
    std::string name;
    GbaLayout layout;
    std::uint64_t primary_tile_count;
    bool primary_compressed;
    std::uint64_t primary_metatiles;
    std::optional<std::uint64_t> secondary_tile_count;  // no secondary when absent
    bool secondary_compressed;
    std::uint64_t secondary_metatiles;
    // In bytes. Divided by 16 it caps the number of secondary metatiles, provided that gives at
    // least one.
    std::int64_t secondary_attributes_gap;
    // Counts metatiles over both sets; the height is rounded up to whole rows of 16, and a limit
    // of 0 still yields one row.
    std::optional<std::uint64_t> limit;
    // Names the primary blob to write at the very end, so that reading past it runs out of the
    // image.
    LastBlob last;
    // Expectations.
    std::uint32_t height;
    std::uint64_t primary_cells;
    std::uint64_t secondary_cells;
};

class TilesetAtlas : public ::testing::TestWithParam<AtlasCase> {};

TEST_P(TilesetAtlas, MatchesThePixelByPixelRendering) {
    const auto& c = GetParam();
    TilesetSource primary{fixtures::invented_tiles(c.primary_tile_count, 3), c.primary_compressed,
                          fixtures::invented_palettes(16, 4), metatiles(c.primary_metatiles, 0), 0};
    std::optional<TilesetSource> secondary;
    if (c.secondary_tile_count) {
        secondary = TilesetSource{fixtures::invented_tiles(*c.secondary_tile_count, 9), c.secondary_compressed,
                                  fixtures::invented_palettes(16, 10), metatiles(c.secondary_metatiles, 5),
                                  c.secondary_attributes_gap};
    }

    // The primary goes last when the case cuts one of its blobs at the image end.
    ImageBuilder builder;
    std::optional<TilesetRecord> secondary_record;
    // Placed first so that it does not stand between the primary's last blob and the image end.
    if (secondary) secondary_record = place(builder, *secondary, true);
    TilesetRecord primary_record;
    primary_record.compressed = primary.compressed;
    // The three writes are wrapped so their order can vary; each also stores its offset, so the
    // record is right whatever the order.
    const auto put_tiles = [&] {
        primary_record.tiles_offset =
            builder.put(primary.compressed ? fixtures::lz10_compress(primary.tiles) : primary.tiles);
    };
    const auto put_palettes = [&] {
        // 512 bytes are all 16 palettes; 100 bytes hold three whole ones and part of a fourth, so
        // 0 to 2 load and 3 does not.
        primary_record.palettes_offset =
            builder.put(ByteView(primary.palettes).first(c.last == LastBlob::PrimaryPalettes ? 100 : 512));
    };
    const auto put_metatiles = [&] {
        primary_record.metatiles_offset = builder.put(primary.metatiles);
        primary_record.attributes_offset =
            primary_record.metatiles_offset + static_cast<std::uint32_t>(primary.metatiles.size());
    };
    if (c.last != LastBlob::PrimaryTiles) put_tiles();
    if (c.last != LastBlob::PrimaryPalettes) put_palettes();
    if (c.last != LastBlob::PrimaryMetatiles) put_metatiles();
    if (c.last == LastBlob::PrimaryTiles) put_tiles();
    if (c.last == LastBlob::PrimaryPalettes) put_palettes();
    if (c.last == LastBlob::PrimaryMetatiles) put_metatiles();
    const Bytes image = builder.take();

    const std::uint64_t p = primary_tiles(c.layout);
    const std::uint64_t n = primary_palettes(c.layout);
    ExpectedAtlas expected;
    expected.height = c.height;
    expected.cells.resize(c.height);  // 16 cells per 16-pixel row
    copy_tiles(expected, image, primary_record, primary, 0, p);
    copy_palettes(expected, image, primary_record, 0, n);
    copy_cells(expected, image, primary_record, 0, c.primary_cells);
    if (secondary) {
        copy_tiles(expected, image, *secondary_record, *secondary, p, 1024 - p);
        copy_palettes(expected, image, *secondary_record, n, 13);
        copy_cells(expected, image, *secondary_record, p, c.secondary_cells);
    }

    const auto layers = render_tileset_layers(image, c.layout, primary_record, secondary_record, c.limit);
    ASSERT_TRUE(layers.has_value()) << rom_error_display(layers.error());
    expect_atlas(layers->bottom, expected, false);
    expect_atlas(layers->top, expected, true);
}

constexpr auto kNone = std::nullopt;

// Heights and cell counts follow from the caps. A limit of 700 needs 44 rows, so 704 pixels; a
// limit of 1000 gives 1008 pixels and leaves 360 metatiles for the secondary after the primary's
// 640. Without a limit, a gap of 1600 bytes allows 1600 / 16 = 100 secondary metatiles and one of
// 16 allows 1. Gaps of 15 and -64 allow none and are ignored, so the full 384 or 512 remain. With
// 400 metatiles in a Slot1 secondary, the room of 384 cuts first.
INSTANTIATE_TEST_SUITE_P(
    Renders, TilesetAtlas,
    ::testing::Values(AtlasCase{"Slot1PrimaryOnly", GbaLayout::Slot1, 640, true, 640, kNone, false, 0, 0, kNone,
                                LastBlob::None, 640, 640, 0},
                      AtlasCase{"Slot2PrimaryOnly", GbaLayout::Slot2, 512, false, 512, kNone, false, 0, 0, kNone,
                                LastBlob::None, 512, 512, 0},
                      AtlasCase{"Slot1Pair", GbaLayout::Slot1, 640, true, 640, 384, false, 400, 400 * 16, kNone,
                                LastBlob::None, 1024, 640, 384},
                      AtlasCase{"Slot2Pair", GbaLayout::Slot2, 512, false, 512, 512, true, 600, 600 * 16, kNone,
                                LastBlob::None, 1024, 512, 512},
                      AtlasCase{"Limit16", GbaLayout::Slot2, 512, false, 512, 512, true, 600, 600 * 16, 16,
                                LastBlob::None, 16, 16, 0},
                      AtlasCase{"Limit0", GbaLayout::Slot1, 640, false, 640, 64, false, 64, 64 * 16, 0, LastBlob::None,
                                16, 0, 0},
                      AtlasCase{"LimitBeyondPrimaryOnly", GbaLayout::Slot1, 640, false, 640, kNone, false, 0,
                                0, 700, LastBlob::None, 704, 640, 0},
                      AtlasCase{"LimitInsideSecondary", GbaLayout::Slot1, 640, false, 640, 384, false, 400, 400 * 16,
                                1000, LastBlob::None, 1008, 640, 360},
                      AtlasCase{"AttributeGapCapsSecondary", GbaLayout::Slot1, 640, false, 640, 200, true, 150, 1600,
                                kNone, LastBlob::None, 1024, 640, 100},
                      AtlasCase{"GapOfOneMetatile", GbaLayout::Slot2, 512, false, 512, 64, false, 64, 16, kNone,
                                LastBlob::None, 1024, 512, 1},
                      AtlasCase{"GapBelowOneMetatileKeepsCap", GbaLayout::Slot1, 640, false, 640, 384, false, 384, 15,
                                kNone, LastBlob::None, 1024, 640, 384},
                      AtlasCase{"AttributesBeforeMetatilesKeepCap", GbaLayout::Slot2, 512, false, 512, 512, false, 512,
                                -64, kNone, LastBlob::None, 1024, 512, 512},
                      AtlasCase{"CompressedPrimaryCutAtP", GbaLayout::Slot1, 700, true, 640, kNone, false, 0, 0,
                                kNone, LastBlob::None, 640, 640, 0},
                      AtlasCase{"CompressedSecondaryShort", GbaLayout::Slot1, 640, true, 640, 10, true, 384, 384 * 16,
                                kNone, LastBlob::None, 1024, 640, 384},
                      AtlasCase{"PlainTilesRunPastImageEnd", GbaLayout::Slot1, 100, false, 640, kNone, false, 0, 0,
                                kNone, LastBlob::PrimaryTiles, 640, 640, 0},
                      AtlasCase{"PalettesRunPastImageEnd", GbaLayout::Slot1, 640, false, 640, 64, false, 64, 64 * 16,
                                kNone, LastBlob::PrimaryPalettes, 1024, 640, 64},
                      AtlasCase{"MetatilesRunPastImageEnd", GbaLayout::Slot2, 512, false, 300, kNone, false, 0, 0,
                                kNone, LastBlob::PrimaryMetatiles, 512, 300, 0}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------

Colour colour_of(ByteView palettes, std::uint64_t palette, std::uint64_t index) {
    return gba_test::palette_colour(palettes.subspan(32 * palette, 32), index);
}

TEST(TilesetAtlasByHand, FlipsLayersAndBlankEntries) {
    Bytes tiles(2 * kTileBytes, 0x11);          // tile 1: index 1 everywhere but its top-left pixel
    std::fill_n(tiles.begin(), kTileBytes, 0);  // tile 0: blank
    // The low half, 5, is the left pixel, so this byte gives index 5 at the corner and index 1
    // beside it.
    tiles[kTileBytes] = 0x15;
    fixtures::ByteWriter cells;
    const std::uint16_t h = 0x400, v = 0x800;
    // The first four entries are the bottom layer: tile 1 in palette 0 with no flip, horizontal,
    // vertical and both. The last four are the top: blank tile 0 with palette 2, then tile 1 in
    // palette 1 unflipped, flipped horizontally and flipped both ways.
    for (const std::uint16_t e :
         {std::uint16_t(1), std::uint16_t(1 | h), std::uint16_t(1 | v), std::uint16_t(1 | h | v), std::uint16_t(0x2000),
          std::uint16_t(0x1001), std::uint16_t(0x1001 | h), std::uint16_t(0x1001 | v | h)}) {
        cells.u16(e);
    }
    cells.zeros(16);  // metatile 1: every entry blank
    const Bytes palettes = fixtures::invented_palettes(16, 1);

    ImageBuilder builder;
    TilesetRecord primary;
    primary.tiles_offset = builder.put(tiles);
    primary.palettes_offset = builder.put(palettes);
    primary.metatiles_offset = builder.put(cells.data());
    primary.attributes_offset = primary.metatiles_offset + 32;
    const Bytes image = builder.take();

    const auto layers = render_tileset_layers(image, GbaLayout::Slot1, primary, std::nullopt, 2);
    ASSERT_TRUE(layers.has_value());
    const auto bottom = decode_webp(layers->bottom);
    const auto top = decode_webp(layers->top);
    ASSERT_TRUE(bottom && top);
    ASSERT_EQ(bottom->height, 16);

    auto opaque = colour_of(palettes, 0, 0);
    opaque[3] = 255;
    // The odd pixel (index 5) lands in the corner that each flip turns it to.
    EXPECT_EQ(bottom->at(0, 0), colour_of(palettes, 0, 5));
    EXPECT_EQ(bottom->at(15, 0), colour_of(palettes, 0, 5));
    EXPECT_EQ(bottom->at(0, 15), colour_of(palettes, 0, 5));
    EXPECT_EQ(bottom->at(15, 15), colour_of(palettes, 0, 5));
    EXPECT_EQ(bottom->at(8, 0), colour_of(palettes, 0, 1));
    EXPECT_EQ(bottom->at(7, 7), colour_of(palettes, 0, 1));
    // Top: blank entry stays transparent; palette 1 and flips apply.
    EXPECT_EQ(top->at(3, 3), (Colour{0, 0, 0, 0}));
    EXPECT_EQ(top->at(8, 0), colour_of(palettes, 1, 5));
    EXPECT_EQ(top->at(7, 8), colour_of(palettes, 1, 5));
    EXPECT_EQ(top->at(8, 8), colour_of(palettes, 1, 1));
    EXPECT_EQ(top->at(15, 15), colour_of(palettes, 1, 5));
    // Metatile 1 (all blank): bottom painted opaque in palette 0's colour 0, top transparent.
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) {
            EXPECT_EQ(bottom->at(x, y), opaque);
            EXPECT_EQ(top->at(x, y), (Colour{0, 0, 0, 0}));
        }
    }
    // Cells without a metatile stay empty in both layers.
    EXPECT_EQ(bottom->at(40, 4), (Colour{0, 0, 0, 0}));
}

TEST(TilesetAtlasByHand, SecondaryPalettesUseTheirAbsoluteNumber) {
    // Slot1: palette 7 comes from the secondary's bytes 224..255, palette 6 from the primary.
    const Bytes primary_palettes = fixtures::invented_palettes(16, 20);
    const Bytes secondary_palettes = fixtures::invented_palettes(16, 40);
    // Index 3 everywhere, so each 8 x 8 corner shows one colour that depends on nothing but its
    // palette.
    const Bytes tiles(kTileBytes, 0x33);
    fixtures::ByteWriter cells;
    cells.u16(0x6000).u16(0x7000).u16(0xD000).u16(0xE000).zeros(8);

    ImageBuilder builder;
    TilesetRecord primary;
    primary.tiles_offset = builder.put(tiles);
    primary.palettes_offset = builder.put(primary_palettes);
    primary.metatiles_offset = builder.put(cells.data());
    primary.attributes_offset = primary.metatiles_offset + 16;
    // Shares tiles and metatiles with the primary, so the two sets differ only in their palettes.
    TilesetRecord secondary = primary;
    secondary.palettes_offset = builder.put(secondary_palettes);
    const Bytes image = builder.take();

    const auto layers = render_tileset_layers(image, GbaLayout::Slot1, primary, secondary, 1);
    ASSERT_TRUE(layers.has_value());
    const auto bottom = decode_webp(layers->bottom);
    ASSERT_TRUE(bottom.has_value());
    EXPECT_EQ(bottom->at(0, 0), colour_of(primary_palettes, 6, 3));
    EXPECT_EQ(bottom->at(8, 0), colour_of(secondary_palettes, 7, 3));
    EXPECT_EQ(bottom->at(0, 8), (Colour{0, 0, 0, 0}));  // palette 13 is never loaded
    // Palette 14 is beyond the loaded range too; its pixels come out transparent although index 3
    // is not the transparent index.
    EXPECT_EQ(bottom->at(8, 8), (Colour{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------

TEST(TilesetAtlasErrors, BrokenCompressedTilesAreReturnedUnchanged) {
    ImageBuilder builder;
    TilesetRecord good;
    good.tiles_offset = builder.put(fixtures::invented_tiles(4, 1));
    good.palettes_offset = builder.put(fixtures::invented_palettes(16, 1));
    good.metatiles_offset = builder.put(metatiles(4, 0));
    TilesetRecord broken = good;
    broken.compressed = true;
    broken.tiles_offset = builder.put(Bytes{0x10, 0x00, 0x10, 0x00, 0x00});  // 4096 bytes declared, none present
    const Bytes image = builder.take();
    // Takes the reference error from the decompressor on the same bytes, so the comparisons check
    // that the renderer passes it on as it is.
    const auto expected = lz10_decompress(ByteView(image).subspan(broken.tiles_offset));
    ASSERT_FALSE(expected.has_value());

    const auto as_primary = render_tileset_layers(image, GbaLayout::Slot1, broken, std::nullopt, std::nullopt);
    ASSERT_FALSE(as_primary.has_value());
    EXPECT_EQ(as_primary.error(), expected.error());

    broken.secondary = true;
    const auto as_secondary = render_tileset_layers(image, GbaLayout::Slot2, good, broken, std::nullopt);
    ASSERT_FALSE(as_secondary.has_value());
    EXPECT_EQ(as_secondary.error(), expected.error());
}

// A limit of 1024 x 16 metatiles makes 1024 rows of 16 pixels, one pixel over WebP's maximum of
// 16,383. The four metatiles supplied do not hold the height down: the limit sets it.
TEST(TilesetAtlasErrors, EncoderFailureIsReturned) {
    ImageBuilder builder;
    TilesetRecord primary;
    primary.tiles_offset = builder.put(fixtures::invented_tiles(4, 1));
    primary.palettes_offset = builder.put(fixtures::invented_palettes(16, 1));
    primary.metatiles_offset = builder.put(metatiles(4, 0));
    const Bytes image = builder.take();
    // 16,384 pixels high is beyond what WebP can hold.
    const auto layers = render_tileset_layers(image, GbaLayout::Slot2, primary, std::nullopt, 1024 * 16);
    ASSERT_FALSE(layers.has_value());
    EXPECT_EQ(layers.error().kind(), RomExtractorError::Kind::WebpEncode);
}

// ---------------------------------------------------------------------------------------------

TEST(LoadTileData, CompressedGivesTheWholeOutput) {
    const Bytes tiles = fixtures::invented_tiles(12, 2);
    ImageBuilder builder;
    const auto at = builder.put(fixtures::lz10_compress(tiles));
    const Bytes image = builder.take();
    // The count of 5 applies to plain data only: all 12 tiles, 384 bytes, come back.
    const auto loaded = load_tile_data(image, at, true, 5);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, tiles);
}

TEST(LoadTileData, PlainIsCutAtTheCountOrTheImageEnd) {
    const Bytes tiles = fixtures::invented_tiles(12, 2);
    ImageBuilder builder;
    const auto at = builder.put(tiles);
    const Bytes image = builder.take();
    const auto five = load_tile_data(image, at, false, 5);
    ASSERT_TRUE(five.has_value());
    EXPECT_EQ(*five, Bytes(tiles.begin(), tiles.begin() + 5 * kTileBytes));
    // The blob is the last one in the image, so asking for 100 tiles ends after 12.
    const auto all = load_tile_data(image, at, false, 100);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, tiles);
    // An offset beyond the end counts as no data, not as a failure: the result holds an empty
    // buffer.
    const auto past = load_tile_data(image, static_cast<std::uint32_t>(image.size() + 10), false, 4);
    ASSERT_TRUE(past.has_value());
    EXPECT_TRUE(past->empty());
}

}  // namespace
}  // namespace varnok
