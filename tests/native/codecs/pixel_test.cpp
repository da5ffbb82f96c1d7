/*
 * Checks the conversion of 15-bit palettes and 4-bit-per-pixel graphics into RGBA bytes, and the
 * drawing of single tiles onto a canvas. Small hand-made inputs pin nibble order, tile order and
 * index 0 handling, while patterned fixture images are packed, decoded and compared with
 * independently computed colours. Most tests build a palette with distinct_palette and read
 * results through pixel_at, so a wrong index or position appears as a wrong colour. Failure tables
 * cover size products too large for 64 bits, and the tile tests cover flips and positions outside
 * the canvas.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "codecs/pixel/pixel.hpp"
#include "fixtures/nitro2d_pixels.hpp"

namespace varnok {
namespace {

using fixtures::IndexImage;

constexpr Rgba kEmpty{0, 0, 0, 0};

// Sixteen distinct opaque colours, so a misplaced index shows.
Palette distinct_palette(std::size_t count = 16) {
    Palette palette;
    for (std::size_t i = 0; i < count; ++i) {
        // Red rises by 16 per entry, from 1 to 241 for sixteen entries, so red alone tells them
        // apart; a seventeenth would wrap back to 1. Entry 0 is opaque {1, 200, 0, 255} and so
        // differs from kEmpty.
        palette.push_back({static_cast<std::uint8_t>(16 * i + 1), static_cast<std::uint8_t>(200 - 9 * i),
                           static_cast<std::uint8_t>(7 * i), 255});
    }
    return palette;
}

Rgba pixel_at(const Bytes& pixels, std::size_t width, std::size_t x, std::size_t y) {
    // Pixels are stored row by row, four bytes each: at width 16, pixel (4, 2) starts at byte (2 *
    // 16 + 4) * 4 = 144. There is no range check, so callers must stay inside the buffer.
    const std::size_t at = (y * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

std::string container_reason(const RomExtractorError& error) {
    // EXPECT is used because ASSERT needs a function returning void. Container name and reason are
    // joined so that a single comparison covers both.
    EXPECT_EQ(error.kind(), RomExtractorError::Kind::CorruptContainer);
    return error.container().container + ": " + error.container().reason;
}

// --- bgr555_to_rgba ---

struct Bgr555Case {
    std::uint16_t stored;
    Rgba colour;
};

class PixelBgr555Colours : public ::testing::TestWithParam<Bgr555Case> {};

TEST_P(PixelBgr555Colours, ExpandsEachChannel) {
    // The tested colour sits at index 1, away from the special handling that index 0 can receive.
    const std::uint16_t stored[] = {0x0000, GetParam().stored};
    const Palette palette = bgr555_to_rgba(fixtures::bgr555_bytes(stored), false);
    ASSERT_EQ(palette.size(), 2U);
    EXPECT_EQ(palette[1], GetParam().colour);
}

// Red is in the low five bits, then green, then blue, and bit 15 is ignored, so 0x801F equals
// 0x001F. The values show that expansion is more than a shift by three: 16 becomes 132 rather than
// 128, and 31 becomes 255 rather than 248.
INSTANTIATE_TEST_SUITE_P(Table, PixelBgr555Colours,
                         ::testing::Values(Bgr555Case{0x001F, {255, 0, 0, 255}}, Bgr555Case{0x03E0, {0, 255, 0, 255}},
                                           Bgr555Case{0x7C00, {0, 0, 255, 255}}, Bgr555Case{0x0421, {8, 8, 8, 255}},
                                           Bgr555Case{0x801F, {255, 0, 0, 255}}, Bgr555Case{0x0000, {0, 0, 0, 255}},
                                           Bgr555Case{0x7FFF, {255, 255, 255, 255}},
                                           Bgr555Case{0x0010, {132, 0, 0, 255}}));

TEST(PixelBgr555, OddSliceIgnoresTrailingByteAndIndex0Rule) {
    // 33 bytes hold 16 whole colours and one byte left over. Entry 0 is 0x7FFF and the others are
    // 0xFFFF, which both expand to white.
    Bytes slice(33, 0xFF);
    slice[0] = 0xFF;
    slice[1] = 0x7F;
    const Palette transparent = bgr555_to_rgba(slice, true);
    ASSERT_EQ(transparent.size(), 16U);
    // With the flag set, entry 0 loses its colour as well as its alpha.
    EXPECT_EQ(transparent[0], kEmpty);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(transparent[1], (Rgba{255, 255, 255, 255}));

    const Palette opaque = bgr555_to_rgba(slice, false);
    EXPECT_EQ(opaque[0], (Rgba{255, 255, 255, 255}));
}

TEST(PixelBgr555, ShortSlicesGiveEmptyPalettes) {
    EXPECT_TRUE(bgr555_to_rgba({}, true).empty());
    const std::uint8_t one[] = {0x1F};
    EXPECT_TRUE(bgr555_to_rgba(one, true).empty());
}

// --- decode_4bpp_linear ---

TEST(Pixel4bppLinear, LowNibbleIsTheLeftPixel) {
    const Palette palette = distinct_palette();
    const std::uint8_t data[] = {0x21};
    auto out = decode_4bpp_linear(data, 2, 1, palette);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(pixel_at(*out, 2, 0, 0), palette[1]);
    EXPECT_EQ(pixel_at(*out, 2, 1, 0), palette[2]);
}

TEST(Pixel4bppLinear, OddPixelCountLeavesTheLastPixelEmpty) {
    const Palette palette = distinct_palette();
    // Three pixels need 3 / 2 = 1 byte, rounded down. The second byte is present but must not be
    // read; if it were, the last pixel would show palette entry 3.
    const std::uint8_t data[] = {0x21, 0x33};
    auto out = decode_4bpp_linear(data, 3, 1, palette);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->size(), 12U);
    EXPECT_EQ(pixel_at(*out, 3, 2, 0), kEmpty);
}

TEST(Pixel4bppLinear, RoundTripsAPatternedImage) {
    const Palette palette = distinct_palette(12);  // indices 12 to 15 fall beyond it
    const IndexImage image = fixtures::patterned_image(24, 10, 3);
    auto out = decode_4bpp_linear(fixtures::pack_4bpp_linear(image), 24, 10, palette);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, fixtures::expected_rgba(image, palette));
}

// --- decode_4bpp_tiled ---

TEST(Pixel4bppTiled, RoundTripsAPatternedImageAndIgnoresExtraBytes) {
    // Four colours leave indices 4 to 15 without an entry, so the comparison also covers any such
    // index in the pattern.
    const Palette palette = distinct_palette(4);
    const IndexImage image = fixtures::patterned_image(24, 16, 5);
    Bytes data = fixtures::pack_4bpp_tiled(image);
    data.resize(data.size() + 7, 0xFF);
    // The decoder takes its size in tiles, so 3 by 2 here matches the 24 by 16 pixel image, which
    // packs into 192 bytes.
    auto out = decode_4bpp_tiled(data, 3, 2, palette);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, fixtures::expected_rgba(image, palette));
}

TEST(Pixel4bppTiled, PlacesTilesInRowMajorOrder) {
    const Palette palette = distinct_palette();
    Bytes data(64, 0);
    // Each tile takes 32 bytes. With tile 0 left at index 0, the two layouts are checked on both
    // sides of the seam: between rows 7 and 8 when stacked, between columns 7 and 8 when side by
    // side.
    std::fill(data.begin() + 32, data.end(), 0x55);  // tile 1 all index 5
    auto tall = decode_4bpp_tiled(data, 1, 2, palette);
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(pixel_at(*tall, 8, 0, 7), palette[0]);
    EXPECT_EQ(pixel_at(*tall, 8, 0, 8), palette[5]);
    auto wide = decode_4bpp_tiled(data, 2, 1, palette);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(pixel_at(*wide, 16, 7, 0), palette[0]);
    EXPECT_EQ(pixel_at(*wide, 16, 8, 0), palette[5]);
}

TEST(Pixel4bppTiled, Index0IsOnlyAsTransparentAsThePaletteMakesIt) {
    const Bytes data(32, 0);
    const Palette palette = distinct_palette();
    auto out = decode_4bpp_tiled(data, 1, 1, palette);
    ASSERT_TRUE(out.has_value());
    // The decoder looks index 0 up like any other index; clearing that entry is left to
    // bgr555_to_rgba and its flag.
    EXPECT_EQ(pixel_at(*out, 8, 3, 3), palette[0]);
}

TEST(Pixel4bppDecoders, ZeroSizedRequestsGiveEmptyBuffers) {
    const Palette palette = distinct_palette();
    EXPECT_EQ(decode_4bpp_tiled({}, 0, 5, palette).value(), Bytes{});
    EXPECT_EQ(decode_4bpp_tiled({}, 5, 0, palette).value(), Bytes{});
    EXPECT_EQ(decode_4bpp_linear({}, 0, 9, palette).value(), Bytes{});
    // One pixel rounds down to zero needed bytes, so empty data succeeds and yields a single empty
    // pixel.
    EXPECT_EQ(decode_4bpp_linear({}, 1, 1, palette).value(), (Bytes{0, 0, 0, 0}));
}

// --- decoder failures, including products that do not fit in 64 bits ---

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct DecodeFailure {
    const char* name;
    // Selects the decoder and with it the unit of a and b: tiles when true, pixels when false.
    bool tiled;
    std::uint64_t a;
    std::uint64_t b;
    std::size_t length;
    std::string message;
};

class Pixel4bppFailures : public ::testing::TestWithParam<DecodeFailure> {};

TEST_P(Pixel4bppFailures, RefuseShortSlicesWithTheExactText) {
    const auto& c = GetParam();
    const Bytes data(c.length, 0x11);
    const Palette palette = distinct_palette();
    auto out = c.tiled ? decode_4bpp_tiled(data, c.a, c.b, palette) : decode_4bpp_linear(data, c.a, c.b, palette);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(container_reason(out.error()), c.message);
}

// The size check must work on the true product. A need beyond 64 bits is reported as the largest
// 64-bit value, 18446744073709551615. In the linear case the halving counts too: 2^64 pixels need
// 2^63 bytes, which still fits and is reported exactly, while four times the maximum does not fit
// even when halved.
INSTANTIATE_TEST_SUITE_P(
    Table, Pixel4bppFailures,
    ::testing::Values(
        DecodeFailure{"TiledOneByteShort", true, 2, 3, 191, "4bpp-tiled: expected at least 192 bytes for 2x3 tiles, got 191"},
        DecodeFailure{"TiledEmpty", true, 1, 1, 0, "4bpp-tiled: expected at least 32 bytes for 1x1 tiles, got 0"},
        // 2^59 x 1 x 32 is 2^64: a wrapped product would read as 0 needed bytes.
        DecodeFailure{"TiledProductWrapsToZero", true, std::uint64_t{1} << 59, 1, 64,
                      "4bpp-tiled: expected at least 18446744073709551615 bytes for 576460752303423488x1 tiles, got 64"},
        DecodeFailure{"TiledTileCountOverflows", true, kMax, kMax, 16,
                      "4bpp-tiled: expected at least 18446744073709551615 bytes for 18446744073709551615x18446744073709551615 tiles, got 16"},
        DecodeFailure{"LinearOneByteShort", false, 8, 7, 27, "4bpp-linear: expected at least 28 bytes for 8x7, got 27"},
        DecodeFailure{"LinearOddCountRoundsDown", false, 3, 3, 3, "4bpp-linear: expected at least 4 bytes for 3x3, got 3"},
        // 2^32 x 2^32 is 2^64: wrapped it would need 0 bytes; it needs 2^63.
        DecodeFailure{"LinearProductWrapsToZero", false, std::uint64_t{1} << 32, std::uint64_t{1} << 32, 16,
                      "4bpp-linear: expected at least 9223372036854775808 bytes for 4294967296x4294967296, got 16"},
        DecodeFailure{"LinearHalfStillTooLarge", false, kMax, 4, 0,
                      "4bpp-linear: expected at least 18446744073709551615 bytes for 18446744073709551615x4, got 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pixel4bppTiled, ExactLengthSucceeds) {
    // 192 bytes is the exact need for 2 by 3 tiles and also for 16 by 24 linear pixels, one byte
    // more than the failing TiledOneByteShort case.
    const Bytes data(2 * 3 * 32, 0x12);
    EXPECT_TRUE(decode_4bpp_tiled(data, 2, 3, distinct_palette()).has_value());
    EXPECT_TRUE(decode_4bpp_linear(data, 16, 24, distinct_palette()).has_value());
}

// --- put_4bpp_tile and draw_tile ---

// A tile whose pixel (c, r) has index (r + c) % 16, except a marked corner.
Bytes gradient_tile() {
    IndexImage image{8, 8, std::vector<std::uint8_t>(64)};
    for (std::uint32_t r = 0; r < 8; ++r) {
        // The index grows by 1 per column and 3 per row, modulo 16, so index 0 turns up inside the
        // tile, for example at column 4, row 4, where 12 + 4 = 16.
        for (std::uint32_t c = 0; c < 8; ++c) image.indices[r * 8 + c] = static_cast<std::uint8_t>((r * 3 + c) % 16);
    }
    // With 15 here the four corners hold 15, 7, 5 and 12, so a missing or mistaken flip changes
    // what each corner shows.
    image.indices[0] = 15;
    return fixtures::pack_4bpp_tiled(image);
}

// Repeats the formula of gradient_tile without the packing; the two must change together.
std::uint8_t gradient_index(std::uint32_t c, std::uint32_t r) {
    return c == 0 && r == 0 ? 15 : static_cast<std::uint8_t>((r * 3 + c) % 16);
}

struct FlipCase {
    bool flip_h;
    bool flip_v;
};

class PixelDrawTileFlips : public ::testing::TestWithParam<FlipCase> {};

TEST_P(PixelDrawTileFlips, MirrorsSourcePixels) {
    const auto [flip_h, flip_v] = GetParam();
    const Palette palette = distinct_palette();
    // The 0xAB filler makes untouched pixels recognisable. Drawn at (4, 2), the tile covers
    // columns 4 to 11 and rows 2 to 9, ending exactly at the last row of the canvas.
    Bytes canvas(16 * 10 * 4, 0xAB);
    draw_tile(canvas, 16, 4, 2, gradient_tile(), palette, flip_h, flip_v, true);
    for (std::uint32_t r = 0; r < 8; ++r) {
        for (std::uint32_t c = 0; c < 8; ++c) {
            // The loop walks over destination pixels, so the flip is applied to find the source
            // pixel: with flip_h, column 0 shows source column 7.
            const std::uint32_t sc = flip_h ? 7 - c : c;
            const std::uint32_t sr = flip_v ? 7 - r : r;
            const std::uint8_t index = gradient_index(sc, sr);
            const Rgba want = index == 0 ? Rgba{palette[0][0], palette[0][1], palette[0][2], 255} : palette[index];
            EXPECT_EQ(pixel_at(canvas, 16, 4 + c, 2 + r), want) << "c=" << c << " r=" << r;
        }
    }
    // Columns 3 and 12 lie directly beside the tile and must keep the filler.
    EXPECT_EQ(pixel_at(canvas, 16, 3, 2), (Rgba{0xAB, 0xAB, 0xAB, 0xAB}));
    EXPECT_EQ(pixel_at(canvas, 16, 12, 2), (Rgba{0xAB, 0xAB, 0xAB, 0xAB}));
}

INSTANTIATE_TEST_SUITE_P(Table, PixelDrawTileFlips,
                         ::testing::Values(FlipCase{false, false}, FlipCase{true, false}, FlipCase{false, true},
                                           FlipCase{true, true}));

TEST(PixelDrawTile, HorizontalFlipTakesTheHighNibbleOfTheLastByteFirst) {
    Bytes tile(32, 0);
    // A row is four bytes with the left pixel in the low nibble, so the high nibble of byte 3 is
    // the rightmost pixel. The flip must bring it to column 0.
    tile[3] = 0x70;  // row 0: pixel 7 has index 7
    const Palette palette = distinct_palette();
    Bytes canvas(8 * 8 * 4, 0);
    draw_tile(canvas, 8, 0, 0, tile, palette, true, false, false);
    EXPECT_EQ(pixel_at(canvas, 8, 0, 0), palette[7]);
}

TEST(PixelDrawTile, TransparentModeKeepsTheCanvasUnderIndex0) {
    const Bytes zero_tile(32, 0);
    Bytes canvas(8 * 8 * 4, 0x5A);
    const Bytes before = canvas;
    draw_tile(canvas, 8, 0, 0, zero_tile, distinct_palette(), false, false, false);
    EXPECT_EQ(canvas, before);
}

TEST(PixelDrawTile, OpaqueModePaintsIndex0AtFullAlpha) {
    const Bytes zero_tile(32, 0);
    Palette palette = distinct_palette();
    // Alpha 0 in the palette shows that opaque mode sets 255 itself instead of copying the entry.
    palette[0] = {10, 20, 30, 0};
    Bytes canvas(8 * 8 * 4, 0x5A);
    draw_tile(canvas, 8, 0, 0, zero_tile, palette, false, false, true);
    for (std::uint32_t i = 0; i < 64; ++i) EXPECT_EQ(pixel_at(canvas, 8, i % 8, i / 8), (Rgba{10, 20, 30, 255}));

    // With no entry 0 to read, opaque mode falls back to black at full alpha.
    Bytes empty_palette_canvas(8 * 8 * 4, 0x5A);
    draw_tile(empty_palette_canvas, 8, 0, 0, zero_tile, Palette{}, false, false, true);
    EXPECT_EQ(pixel_at(empty_palette_canvas, 8, 5, 5), (Rgba{0, 0, 0, 255}));
}

TEST(PixelDrawTile, OtherIndicesKeepThePaletteAlpha) {
    Palette palette = distinct_palette();
    palette[3] = {1, 2, 3, 77};
    const Bytes tile(32, 0x33);
    Bytes canvas(8 * 8 * 4, 0);
    draw_tile(canvas, 8, 0, 0, tile, palette, false, false, true);
    // The entry replaces the canvas pixel as it is, alpha 77 included; opaque mode raises alpha
    // for index 0 only.
    EXPECT_EQ(pixel_at(canvas, 8, 6, 6), (Rgba{1, 2, 3, 77}));
    Bytes beyond(8 * 8 * 4, 0x5A);
    // Index 3 lies beyond the two entries. Unlike index 0 in transparent mode, it does overwrite
    // the canvas, with an empty pixel.
    draw_tile(beyond, 8, 0, 0, tile, Palette(2), false, false, false);
    EXPECT_EQ(pixel_at(beyond, 8, 6, 6), kEmpty);
}

TEST(PixelDrawTile, ShortTileDrawsNothing) {
    // One byte short of a full tile, so even the complete rows must not be drawn.
    const Bytes tile(31, 0x11);
    Bytes canvas(8 * 8 * 4, 0x5A);
    const Bytes before = canvas;
    draw_tile(canvas, 8, 0, 0, tile, distinct_palette(), false, false, true);
    EXPECT_EQ(canvas, before);
}

struct OutsideCase {
    const char* name;
    std::uint64_t x;
    std::uint64_t y;
    std::uint64_t canvas_width;
    std::size_t written;  // pixels expected to change
};

class PixelDrawTileOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(PixelDrawTileOutside, DropsPixelsBeyondTheCanvas) {
    const auto& c = GetParam();
    const Bytes tile(32, 0x11);
    // draw_tile receives a width but no height, so the buffer length sets the lower edge. The
    // canvas starts at zero and palette entry 1 has alpha 255, so a nonzero alpha marks a written
    // pixel.
    Bytes canvas(8 * 4 * 4, 0);  // 8x4 pixels
    draw_tile(canvas, c.canvas_width, c.x, c.y, tile, distinct_palette(), false, false, true);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < canvas.size(); i += 4) changed += canvas[i + 3] != 0 ? 1 : 0;
    EXPECT_EQ(changed, c.written);
}

// LastPixelsOnly starts at pixel 3 * 8 + 6 = 30 of 32, leaving room for two. In the huge cases
// wrapped arithmetic would land back inside the canvas: HugeXWraps would reach column 0 at its
// fifth pixel, and a width of 2^62 + 1 times 4 bytes wraps to 4, putting row 1 at pixel 1. Only
// the eight pixels of row 0 may change there.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelDrawTileOutside,
    ::testing::Values(OutsideCase{"BottomRowsDropped", 0, 0, 8, 32}, OutsideCase{"StartsBelowTheEnd", 0, 4, 8, 0},
                      OutsideCase{"LastPixelsOnly", 6, 3, 8, 2},
                      OutsideCase{"HugeXWraps", std::numeric_limits<std::uint64_t>::max() - 3, 0, 8, 0},
                      OutsideCase{"HugeYWraps", 0, std::numeric_limits<std::uint64_t>::max(), 8, 0},
                      OutsideCase{"HugeWidthWraps", 0, 0, (std::uint64_t{1} << 62) + 1, 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnok
