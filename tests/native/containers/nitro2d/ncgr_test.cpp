/*
 * Checks decode_ncgr and decode_battle_ncgr, which turn an NCGR file and a palette into an RGBA
 * image. Files are built in memory, either from an indexed image with build_ncgr and
 * build_battle_ncgr or from bare header fields and data bytes with build_ncgr_raw. Size, pixels or
 * the failure text are then compared, with expected pixels taken from expected_rgba or, for single
 * pixels, straight from the palette. The header fields are rows, columns, depth (3 for 4 bits per
 * pixel, 4 for 8) and a last field that is 0 for tiles and 1 for linear data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nitro2d_test_util.hpp"
#include "fixtures/nitro2d_writer.hpp"

namespace varnok {
namespace {

using namespace testing_nitro2d;
using fixtures::IndexImage;
using fixtures::NcgrForm;
using fixtures::NcgrHeader;

// The value of a pixel that no data covers or whose index lies past the palette. Entry 0 of
// test_palette also has alpha 0 but keeps the colour 1, 255, 0, so a comparison can tell index 0
// from an undrawn pixel.
constexpr Rgba kEmpty{0, 0, 0, 0};

// Green is 255 - i, so among up to 256 entries no two are alike and a wrong index shows as a wrong
// colour. Red and blue wrap modulo 256 in the casts: entry 100 has red 301 -> 45 and blue 700 ->
// 188.
Palette test_palette(std::size_t count) {
    Palette palette;
    for (std::size_t i = 0; i < count; ++i) {
        palette.push_back({static_cast<std::uint8_t>(i * 3 + 1), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i == 0 ? 0 : 255)});
    }
    return palette;
}

// Rows follow each other without padding, four bytes per pixel. Nothing checks the bounds, so x
// and y must lie inside the image: (3, 6) in an image 16 wide reads from byte (6 * 16 + 3) * 4 =
// 396.
Rgba pixel_at(const RgbaImage& image, std::size_t x, std::size_t y) {
    const std::size_t at = (y * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// --- round trips of the ordinary forms ---

struct FormCase {
    NcgrForm form;
    Stored stored;
};

class NcgrRoundTrip : public ::testing::TestWithParam<FormCase> {};

// The image is 5 x 3 tiles; its unequal sides make an exchange of rows and columns visible.
TEST_P(NcgrRoundTrip, DecodesWhatTheWriterStored) {
    const auto [form, stored] = GetParam();
    const bool eight_bit = form == NcgrForm::Tiled8 || form == NcgrForm::Linear8;
    // A palette shorter than the indices in use: those pixels must come out empty.
    const Palette palette = test_palette(eight_bit ? 200 : 12);
    const IndexImage image = fixtures::patterned_image(40, 24, 9, eight_bit ? 256 : 16);
    const Bytes file = stored_as(stored, fixtures::build_ncgr(image, form));

    auto decoded = decode_ncgr(file, palette);
    ASSERT_TRUE(decoded.has_value()) << failure_of(decoded);
    EXPECT_EQ(decoded->width, 40U);
    EXPECT_EQ(decoded->height, 24U);
    EXPECT_EQ(decoded->pixels, fixtures::expected_rgba(image, palette));
    // The owned variant has to agree with decode_ncgr for plain and compressed input alike.
    auto owned = decode_ncgr_owned(file, palette);
    ASSERT_TRUE(owned.has_value());
    EXPECT_EQ(owned->pixels, decoded->pixels);
}

std::string form_case_name(const ::testing::TestParamInfo<FormCase>& info) {
    // Indexed by the enumerator's value, so the order here must follow that of NcgrForm.
    static const char* forms[] = {"Tiled4", "Linear4", "Tiled8", "Linear8"};
    return std::string(forms[static_cast<int>(info.param.form)]) + stored_name(info.param.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NcgrRoundTrip,
    ::testing::Values(FormCase{NcgrForm::Tiled4, Stored::Plain}, FormCase{NcgrForm::Linear4, Stored::Plain},
                      FormCase{NcgrForm::Tiled8, Stored::Plain}, FormCase{NcgrForm::Linear8, Stored::Plain},
                      FormCase{NcgrForm::Tiled4, Stored::Lz10}, FormCase{NcgrForm::Linear8, Stored::Lz11}),
    form_case_name);

// --- dimensions derived from the tile count ---

struct DerivedCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Rows and columns count tiles of 8 x 8 pixels. 0 and 0xFFFF both mean unset, and one unset
    // value is enough for both to be derived: 7 rows with unset columns and 16 tiles give 64 x 16,
    // not a height of 56.
    std::uint16_t rows;
    std::uint16_t columns;
    std::uint32_t depth;
    std::size_t data_size;
    std::uint32_t width;
    std::uint32_t height;
};

class NcgrDerivedDimensions : public ::testing::TestWithParam<DerivedCase> {};

// Derived sizes have two special counts: 144 tiles give 12 x 12 and 32 tiles give 4 wide by 8
// high. The other derived cases use up to eight columns and round the rows up, so 3 tiles give 24
// x 8 and 20 tiles give 64 x 24.
TEST_P(NcgrDerivedDimensions, FollowTheTileCount) {
    const auto& c = GetParam();
    const Bytes file = fixtures::build_ncgr_raw(NcgrHeader{c.rows, c.columns, c.depth, 0}, Bytes(c.data_size, 0x11));
    auto decoded = decode_ncgr(file, test_palette(16));
    ASSERT_TRUE(decoded.has_value()) << failure_of(decoded);
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    // For the 31-byte case this is 8 * 0 * 4 = 0: data without one whole 4-bit tile still decodes,
    // to an image without pixels.
    EXPECT_EQ(decoded->pixels.size(), std::size_t{c.width} * c.height * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NcgrDerivedDimensions,
    ::testing::Values(DerivedCase{"Stored", 3, 5, 3, 15 * 32, 40, 24},
                      DerivedCase{"Battle144Tiles", 0, 0, 3, 4608, 96, 96},
                      DerivedCase{"ThirtyTwoTiles", 0, 0, 3, 1024, 32, 64},
                      DerivedCase{"EightBit144Tiles", 0xFFFF, 0xFFFF, 4, 144 * 64, 96, 96},
                      DerivedCase{"EightBit32Tiles", 0xFFFF, 0, 4, 32 * 64, 32, 64},
                      DerivedCase{"ThreeTiles", 0, 0, 3, 3 * 32, 24, 8},
                      DerivedCase{"EightBitNineTilesRoundUp", 0, 0, 4, 9 * 64 + 63, 64, 16},
                      DerivedCase{"OneDimensionUnset", 7, 0xFFFF, 3, 16 * 32, 64, 16},
                      DerivedCase{"OtherDimensionUnset", 0, 7, 3, 16 * 32, 64, 16},
                      DerivedCase{"NoWholeTile", 0, 0, 3, 31, 8, 0},
                      DerivedCase{"EightBitTwentyTiles", 0xFFFF, 0xFFFF, 4, 20 * 64, 64, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// These 144 tiles have the size of a battle image, yet the ordinary reader must lay them out row
// by row and not in the battle blocks.
TEST(Ncgr, DerivedTwelveByTwelveIsPlainRowMajorTiles) {
    const Palette palette = test_palette(16);
    const IndexImage image = fixtures::patterned_image(96, 96, 4);
    const Bytes file = fixtures::build_ncgr_raw(NcgrHeader{0, 0, 3, 0}, fixtures::pack_4bpp_tiled(image));
    auto decoded = decode_ncgr(file, palette);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->pixels, fixtures::expected_rgba(image, palette));
}

// --- 8 bits per pixel with short data ---

TEST(Ncgr, EightBitTiledDrawsWholeTilesOnlyAndLeavesTheRestEmpty) {
    const Palette palette = test_palette(256);
    const IndexImage image = fixtures::patterned_image(64, 24, 2, 255);
    // The full image packs into 24 * 64 = 1536 bytes; the resize below cuts that to 1343, in the
    // middle of the 21st tile.
    Bytes data = fixtures::pack_8bpp_tiled(image);
    data.resize(20 * 64 + 63, 0x01);  // 20 whole tiles and most of one more
    const Bytes file = fixtures::build_ncgr_raw(NcgrHeader{0xFFFF, 0xFFFF, 4, 0}, data);
    auto decoded = decode_ncgr(file, palette);
    ASSERT_TRUE(decoded.has_value()) << failure_of(decoded);
    ASSERT_EQ(decoded->width, 64U);
    ASSERT_EQ(decoded->height, 24U);  // 21 tiles: 8 columns, 3 rows
    for (std::uint32_t y = 0; y < 24; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // The left side is the tile's number in row-major order. Tile 19, at x 24 to 31 and y
            // 16 to 23, is the last one drawn; the partly stored tile 20 beside it must stay empty
            // altogether.
            const bool drawn = (y / 8) * 8 + x / 8 < 20;
            const Rgba want = drawn ? palette[image.at(x, y)] : kEmpty;
            ASSERT_EQ(pixel_at(*decoded, x, y), want) << x << "," << y;
        }
    }
}

// Unlike tiled data, linear data counts by the pixel. The 16 x 16 image needs 256 bytes and gets
// 100, with byte i holding i + 1, so pixel 99 at (3, 6) shows entry 100 and pixel 100 at (4, 6) is
// the first empty one.
TEST(Ncgr, EightBitLinearLeavesPixelsBeyondTheDataEmpty) {
    const Palette palette = test_palette(256);
    Bytes data(100);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);
    const Bytes file = fixtures::build_ncgr_raw(NcgrHeader{2, 2, 4, 1}, data);
    auto decoded = decode_ncgr(file, palette);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(pixel_at(*decoded, 99 % 16, 99 / 16), palette[100]);
    EXPECT_EQ(pixel_at(*decoded, 100 % 16, 100 / 16), kEmpty);
    EXPECT_EQ(pixel_at(*decoded, 15, 15), kEmpty);
}

// Index 0x20 is 32, past the last entry 15. It must neither wrap round into the palette nor make
// the decode fail.
TEST(Ncgr, EightBitIndicesBeyondASixteenColourPaletteAreEmpty) {
    const Bytes data(64, 0x20);
    auto decoded = decode_ncgr(fixtures::build_ncgr_raw(NcgrHeader{1, 1, 4, 0}, data), test_palette(16));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(pixel_at(*decoded, 4, 4), kEmpty);
}

// --- failures ---

struct FailureCase {
    const char* name;
    Bytes file;
    // The text failure_of gives: container and reason for a corrupt container, otherwise the
    // error's code.
    std::string failure;
};

// Takes the file by value, so the caller's copy stays intact and one base file can serve several
// cases.
Bytes with_u32(Bytes file, std::size_t at, std::uint32_t value) {
    patch_u32(file, at, value);
    return file;
}
Bytes with_byte(Bytes file, std::size_t at, std::uint8_t value) {
    file.at(at) = value;
    return file;
}

std::vector<FailureCase> failure_cases() {
    // A valid 16 x 16 image in 4 bits per pixel: 48 bytes of headers and 2 * 2 * 32 = 128 bytes of
    // data. The cases below spoil one thing at a time, with the data size at byte 40 and the data
    // offset at byte 44.
    const Bytes tiles4 = fixtures::build_ncgr_raw(NcgrHeader{2, 2, 3, 0}, Bytes(128, 0x12));
    // The numbers sit on the edges. 47 bytes is one short of the headers and size 129 is one more
    // than the data. Twenty 4-bit tiles give an 8 x 3 grid that needs 24 * 32 = 768 bytes, and
    // unlike 8-bit data a short 4-bit buffer is refused. The 32776 x 32768 image would take
    // 4,296,015,872 RGBA bytes, which no longer fits 32 bits. 0xFFFE is the largest stored
    // dimension, since 0xFFFF means unset.
    return {
        {"FortySevenBytes", truncated(tiles4, 47), "NCGR: missing RGCN/RAHC magic"},
        {"FileMagic", with_byte(tiles4, 0, 'X'), "NCGR: missing RGCN/RAHC magic"},
        {"ChunkMagic", with_byte(tiles4, 19, 'X'), "NCGR: missing RGCN/RAHC magic"},
        {"ZeroSizeWithValidDimensions", fixtures::build_ncgr_raw(NcgrHeader{2, 2, 3, 0}, {}),
         "NCGR: pixel buffer out of bounds"},
        {"SizePastTheEnd", with_u32(tiles4, 40, 129), "NCGR: pixel buffer out of bounds"},
        {"OffsetPastTheEnd", with_u32(tiles4, 44, 0x19), "NCGR: pixel buffer out of bounds"},
        {"OffsetNearTheTop", with_u32(tiles4, 44, 0xFFFFFFFF), "NCGR: pixel buffer out of bounds"},
        {"FourBitTiledGridLargerThanTheData",
         fixtures::build_ncgr_raw(NcgrHeader{0xFFFF, 0xFFFF, 3, 0}, Bytes(20 * 32, 0x11)),
         "4bpp-tiled: expected at least 768 bytes for 8x3 tiles, got 640"},
        {"FourBitLinearShort", fixtures::build_ncgr_raw(NcgrHeader{2, 2, 3, 1}, Bytes(100, 0x11)),
         "4bpp-linear: expected at least 128 bytes for 16x16, got 100"},
        {"EightBitTooLargeToDecode", fixtures::build_ncgr_raw(NcgrHeader{0x1000, 0x1001, 4, 0}, Bytes(64, 1)),
         "NCGR: 8bpp image of 32776x32768 pixels exceeds the decode limit"},
        {"EightBitLargestStored", fixtures::build_ncgr_raw(NcgrHeader{0xFFFE, 0xFFFE, 4, 1}, Bytes(64, 1)),
         "NCGR: 8bpp image of 524272x524272 pixels exceeds the decode limit"},
        {"BrokenCompression", broken_lz10(), "CORRUPT_COMPRESSION"},
    };
}

class NcgrFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NcgrFailures, FailWithTheExactReason) {
    const auto& c = GetParam();
    // A decode that wrongly succeeds yields "succeeded" here, so it fails the comparison instead
    // of reading an error that is not there.
    EXPECT_EQ(failure_of(decode_ncgr(c.file, test_palette(16))), c.failure);
}

INSTANTIATE_TEST_SUITE_P(Table, NcgrFailures, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit is inclusive and applies to the declared size, not to the data: 64 bytes are enough
// for an image of 512 * 8 = 4096 pixels a side.
TEST(Ncgr, EightBitAtTheDecodeLimitIsDrawn) {
    // 4096 x 4096 pixels: exactly the limit.
    auto decoded = decode_ncgr(fixtures::build_ncgr_raw(NcgrHeader{512, 512, 4, 1}, Bytes(64, 1)), test_palette(4));
    ASSERT_TRUE(decoded.has_value()) << failure_of(decoded);
    EXPECT_EQ(decoded->width, 4096U);
}

// --- the battle layout ---

TEST(NcgrBattle, RoundTripsTheFourBlockLayout) {
    const Palette palette = test_palette(16);
    const IndexImage image = fixtures::patterned_image(96, 96, 7);
    // Compression wraps the whole file, so each stored form must lead to the same pixels.
    for (const Stored stored : {Stored::Plain, Stored::Lz10, Stored::Lz11}) {
        auto decoded = decode_battle_ncgr(stored_as(stored, fixtures::build_battle_ncgr(image)), palette);
        ASSERT_TRUE(decoded.has_value()) << failure_of(decoded);
        EXPECT_EQ(decoded->width, 96U);
        EXPECT_EQ(decoded->height, 96U);
        EXPECT_EQ(decoded->pixels, fixtures::expected_rgba(image, palette)) << stored_name(stored);
    }
}

// The 144 tiles are stored as four blocks: 0 to 63 fill the top left 64 x 64 pixels, 64 to 95 the
// strip to the right, 96 to 127 the strip below and 128 to 143 the corner. Marking the first tile
// of the later blocks and the very last tile pins down where each block goes.
TEST(NcgrBattle, BlockStartsLandWhereTheLayoutPutsThem) {
    Bytes data(4608, 0);
    // Both halves of each byte hold the same index, so the order of the two pixels in a byte plays
    // no part.
    std::fill_n(data.begin() + 64 * 32, 32, 0x55);   // tile 64
    std::fill_n(data.begin() + 96 * 32, 32, 0x77);   // tile 96
    std::fill_n(data.begin() + 128 * 32, 32, 0x99);  // tile 128
    std::fill_n(data.begin() + 143 * 32, 32, 0xAA);  // tile 143
    const Palette palette = test_palette(16);
    auto decoded = decode_battle_ncgr(fixtures::build_ncgr_raw(NcgrHeader{12, 12, 3, 0}, data), palette);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(pixel_at(*decoded, 64, 0), palette[5]);
    EXPECT_EQ(pixel_at(*decoded, 71, 7), palette[5]);
    // Tile 65 is stored with index 0, so this is palette entry 0 and not an undrawn pixel.
    EXPECT_EQ(pixel_at(*decoded, 72, 0), palette[0]);
    EXPECT_EQ(pixel_at(*decoded, 0, 64), palette[7]);
    EXPECT_EQ(pixel_at(*decoded, 64, 64), palette[9]);
    EXPECT_EQ(pixel_at(*decoded, 95, 95), palette[10]);
}

struct LayoutCase {
    const char* name;
    NcgrHeader header;
    // Added behind the 4608 bytes of block data; 32 is one further tile.
    std::size_t extra_bytes;
    // Whether the block layout applies; if not, the result must equal that of decode_ncgr.
    bool battle;
};

class NcgrBattleChoice : public ::testing::TestWithParam<LayoutCase> {};

// The data is in block order in every case, so only the header and the size decide how it is read.
// 0xFFFF passes for a dimension of 12, but 0 does not, although the ordinary reader treats both as
// unset.
TEST_P(NcgrBattleChoice, UsesBlocksOnlyForTheExactBattleFields) {
    const auto& c = GetParam();
    const Palette palette = test_palette(16);
    const IndexImage image = fixtures::patterned_image(96, 96, 11);
    Bytes data = fixtures::pack_battle_blocks(image);
    data.resize(data.size() + c.extra_bytes, 0x33);
    const Bytes file = fixtures::build_ncgr_raw(c.header, data);
    auto battle = decode_battle_ncgr(file, palette);
    ASSERT_TRUE(battle.has_value()) << failure_of(battle);
    if (c.battle) {
        EXPECT_EQ(battle->pixels, fixtures::expected_rgba(image, palette));
    } else {
        auto plain = decode_ncgr(file, palette);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(battle->pixels, plain->pixels);
        EXPECT_EQ(battle->width, plain->width);
        // Guards the test itself: if both layouts gave the same picture, the comparison with the
        // ordinary reader would prove nothing.
        EXPECT_NE(battle->pixels, fixtures::expected_rgba(image, palette));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NcgrBattleChoice,
    ::testing::Values(LayoutCase{"TwelveByTwelve", {12, 12, 3, 0}, 0, true},
                      LayoutCase{"ColumnsTwelveRowsUnset", {0xFFFF, 12, 3, 0}, 0, true},
                      LayoutCase{"RowsTwelveColumnsUnset", {12, 0xFFFF, 3, 0}, 0, true},
                      LayoutCase{"BothUnset", {0xFFFF, 0xFFFF, 3, 0}, 0, true},
                      LayoutCase{"DepthEightBit", {12, 12, 4, 0}, 0, false},
                      LayoutCase{"DepthOther", {12, 12, 2, 0}, 0, false},
                      LayoutCase{"Linear", {12, 12, 3, 1}, 0, false},
                      LayoutCase{"Size4640", {12, 12, 3, 0}, 32, false},
                      LayoutCase{"ColumnsEleven", {12, 11, 3, 0}, 0, false},
                      LayoutCase{"DimensionsZero", {0, 0, 3, 0}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One byte short of 48 + 4608, the file no longer qualifies for the block layout, and the bounds
// failure of the ordinary reader comes out.
TEST(NcgrBattle, ATruncatedBattleFileFallsBackAndFails) {
    const Bytes file = truncated(fixtures::build_battle_ncgr(fixtures::patterned_image(96, 96, 1)), 48 + 4607);
    EXPECT_EQ(failure_of(decode_battle_ncgr(file, test_palette(16))), "NCGR: pixel buffer out of bounds");
}

TEST(NcgrBattle, RefusesMissingMagicsLikeTheOrdinaryReader) {
    Bytes file = fixtures::build_battle_ncgr(fixtures::patterned_image(96, 96, 1));
    // The second byte of the chunk magic, which begins at byte 16.
    file[17] = 'X';
    EXPECT_EQ(failure_of(decode_battle_ncgr(file, test_palette(16))), "NCGR: missing RGCN/RAHC magic");
    EXPECT_EQ(failure_of(decode_battle_ncgr(broken_lz10(), test_palette(16))), "CORRUPT_COMPRESSION");
}

}  // namespace
}  // namespace varnok
