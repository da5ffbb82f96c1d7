#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "containers/gba/expected_anchors.hpp"
#include "containers/gba/gba_test_support.hpp"
#include "containers/gba/tileset_table.hpp"
#include "fixtures/gba_image_writer.hpp"

namespace varnok {
namespace {

using fixtures::gba_address;
using fixtures::GbaTilesetDescriptor;

constexpr std::size_t kDescriptorSize = 24;
constexpr std::uint32_t kTilesAt = 0x900;  // past the longest table written from 0xC0
constexpr std::uint32_t kPalettesAt = 0xA00;
constexpr std::uint32_t kMetatilesAt = 0xC00;
constexpr std::uint32_t kAttributesAt = 0xD00;

GbaTilesetDescriptor valid_descriptor() {
    return {
        0, 0, gba_address(kTilesAt), gba_address(kPalettesAt), gba_address(kMetatilesAt), gba_address(kAttributesAt),
        0};
}

// A zero image with `descriptors` written from `at` on; the tiles start with the LZ10 tag.
Bytes image_with(std::size_t length, std::size_t at, GbaLayout layout,
                 const std::vector<GbaTilesetDescriptor>& descriptors) {
    fixtures::ByteWriter table;
    for (const auto& d : descriptors) fixtures::write_gba_tileset_descriptor(table, layout, d);
    Bytes image(length, 0);
    std::copy(table.data().begin(), table.data().end(), image.begin() + at);
    if (kTilesAt < length) image[kTilesAt] = 0x10;
    return image;
}

std::vector<GbaTilesetDescriptor> valid_run(std::size_t count) {
    return std::vector<GbaTilesetDescriptor>(count, valid_descriptor());
}

std::string hex_prefix(const unsigned char* digest) {
    std::string out;
    char pair[3];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

// SHA-256 over the 64 palette bytes followed by the 64 attribute bytes, taken from the sources.
std::string independent_anchor(ByteView palettes, ByteView attributes) {
    Bytes input(palettes.begin(), palettes.begin() + 64);
    input.insert(input.end(), attributes.begin(), attributes.begin() + 64);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(input.data(), input.size(), digest);
    return hex_prefix(digest);
}

const std::string kNoTable = "unable to locate contiguous GBA struct Tileset table";

void expect_no_table(const RomResult<TilesetTable>& result) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::corrupt_container("GBA-TilesetTable", kNoTable));
}

// ---------------------------------------------------------------------------------------------
// The writer's default images.

class DefaultImageTable : public ::testing::TestWithParam<std::tuple<GbaLayout, std::uint64_t>> {};

TEST_P(DefaultImageTable, FindsEveryRecordInOrder) {
    const auto [layout, min_run] = GetParam();
    const auto plan = fixtures::default_gba_image_spec(layout);
    const auto image = fixtures::build_gba_image(plan);
    const auto table = locate_tileset_table(image.bytes, layout, min_run, false);
    ASSERT_TRUE(table.has_value()) << rom_error_display(table.error());
    ASSERT_EQ(table->records.size(), plan.tilesets.size());

    const ByteView bytes = image.bytes;
    for (std::size_t i = 0; i < plan.tilesets.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& source = plan.tilesets[i];
        const auto& record = table->records[i];
        EXPECT_EQ(record.compressed, source.compressed);
        EXPECT_EQ(record.secondary, source.secondary);
        const auto at = [&](std::uint32_t offset, std::size_t n) {
            return Bytes(bytes.begin() + offset, bytes.begin() + offset + n);
        };
        EXPECT_EQ(at(record.palettes_offset, source.palettes.size()), source.palettes);
        EXPECT_EQ(at(record.metatiles_offset, source.metatiles.size()), source.metatiles);
        EXPECT_EQ(at(record.attributes_offset, source.attributes.size()), source.attributes);
        if (source.compressed) {
            EXPECT_EQ(bytes[record.tiles_offset], 0x10);
        } else {
            EXPECT_EQ(at(record.tiles_offset, source.tiles.size()), source.tiles);
        }
    }
    EXPECT_EQ(table->anchor, independent_anchor(plan.tilesets[0].palettes, plan.tilesets[0].attributes));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, DefaultImageTable,
                         ::testing::Values(std::tuple{GbaLayout::Slot1, std::uint64_t{43}},
                                           std::tuple{GbaLayout::Slot2, std::uint64_t{17}}));

// ---------------------------------------------------------------------------------------------
// Strict anchor check.

struct StrictCase {
    GbaLayout layout;
    std::uint64_t min_run;
    std::string slot_id;
};

class StrictAnchor : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictAnchor, CleanDefaultImagePasses) {
    const auto& c = GetParam();
    const auto image = fixtures::build_gba_image(fixtures::default_gba_image_spec(c.layout));
    const auto table = locate_tileset_table(image.bytes, c.layout, c.min_run, true);
    ASSERT_TRUE(table.has_value()) << rom_error_display(table.error());
    EXPECT_EQ(table->anchor, expected_anchor(c.layout));
}

TEST_P(StrictAnchor, ModifiedPaletteIsRefusedOnlyWhenStrict) {
    const auto& c = GetParam();
    auto plan = fixtures::default_gba_image_spec(c.layout);
    plan.tilesets[0].palettes[2] ^= 0x01;
    const auto image = fixtures::build_gba_image(plan);
    const std::string anchor = independent_anchor(plan.tilesets[0].palettes, plan.tilesets[0].attributes);

    const auto lenient = locate_tileset_table(image.bytes, c.layout, c.min_run, false);
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(lenient->anchor, anchor);
    EXPECT_NE(lenient->anchor, expected_anchor(c.layout));

    const auto strict = locate_tileset_table(image.bytes, c.layout, c.min_run, true);
    ASSERT_FALSE(strict.has_value());
    EXPECT_EQ(strict.error(), RomExtractorError::hack_rom_graphics_tampered(
                                  c.slot_id, "gTileset_General graphics anchor mismatch (expected " +
                                                 std::string(expected_anchor(c.layout)) + ", got " + anchor +
                                                 "); modified Hack ROMs are not supported"));
}

TEST_P(StrictAnchor, ModifiedAttributesChangeTheAnchor) {
    const auto& c = GetParam();
    auto plan = fixtures::default_gba_image_spec(c.layout);
    plan.tilesets[0].attributes[63] ^= 0x80;
    const auto image = fixtures::build_gba_image(plan);
    const auto strict = locate_tileset_table(image.bytes, c.layout, c.min_run, true);
    ASSERT_FALSE(strict.has_value());
    EXPECT_EQ(strict.error().kind(), RomExtractorError::Kind::HackRomGraphicsTampered);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, StrictAnchor,
                         ::testing::Values(StrictCase{GbaLayout::Slot1, 43, "slot1_tovasi"},
                                           StrictCase{GbaLayout::Slot2, 17, "slot2_quessen"}));

TEST(GbaGraphicsAnchor, IsSixteenLowercaseHexDigitsWithLeadingZeros) {
    bool saw_small_byte = false;
    for (std::uint8_t seed = 0; seed < 32; ++seed) {
        Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(2));
        for (std::size_t i = 0; i < 64; ++i) {
            image[kPalettesAt + i] = static_cast<std::uint8_t>(seed * 7 + i);
            image[kAttributesAt + i] = static_cast<std::uint8_t>(seed ^ i);
        }
        const auto table = locate_tileset_table(image, GbaLayout::Slot1, 2, false);
        ASSERT_TRUE(table.has_value());
        const std::string expected =
            independent_anchor(ByteView(image).subspan(kPalettesAt, 64), ByteView(image).subspan(kAttributesAt, 64));
        EXPECT_EQ(table->anchor, expected);
        ASSERT_EQ(table->anchor.size(), 16u);
        EXPECT_EQ(table->anchor.find_first_not_of("0123456789abcdef"), std::string::npos);
        for (std::size_t i = 0; i < 16; i += 2) saw_small_byte |= table->anchor[i] == '0';
    }
    EXPECT_TRUE(saw_small_byte) << "no digest byte below 0x10 was exercised";
}

TEST(GbaGraphicsAnchor, UsesOnlyTheFirstRecordsPaletteAndAttributeBytes) {
    Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(3));
    const auto before = locate_tileset_table(image, GbaLayout::Slot1, 2, false);
    image[kPalettesAt + 64] ^= 0xFF;    // beyond the 64 palette bytes
    image[kAttributesAt + 64] ^= 0xFF;  // beyond the 64 attribute bytes
    image[kMetatilesAt] ^= 0xFF;
    const auto after = locate_tileset_table(image, GbaLayout::Slot1, 2, false);
    ASSERT_TRUE(before.has_value() && after.has_value());
    EXPECT_EQ(before->anchor, after->anchor);
}

// ---------------------------------------------------------------------------------------------
// Size check.

struct SizeCase {
    std::uint64_t min_run;
    std::uint64_t length;
    std::size_t descriptors;
    bool found;  // when the size check passes
};

class TilesetTableSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TilesetTableSize, ExactMinimumIsScannedOneLessIsTooSmall) {
    const auto& c = GetParam();
    std::vector<GbaTilesetDescriptor> run(
        c.descriptors, GbaTilesetDescriptor{0, 0, gba_address(0), gba_address(0), gba_address(0), gba_address(0), 0});
    const Bytes image = image_with(c.length, 0xC0, GbaLayout::Slot1, run);
    const auto scanned = locate_tileset_table(image, GbaLayout::Slot1, c.min_run, false);
    if (c.found) {
        ASSERT_TRUE(scanned.has_value()) << rom_error_display(scanned.error());
        EXPECT_EQ(scanned->records.size(), c.descriptors);
    } else {
        expect_no_table(scanned);
    }
    const Bytes shorter(image.begin(), image.end() - 1);
    const auto refused = locate_tileset_table(shorter, GbaLayout::Slot1, c.min_run, false);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), RomExtractorError::stream_too_small(c.length - 1));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TilesetTableSize,
                         ::testing::Values(SizeCase{43, 1288, 43, true},  // everything points at offset 0
                                           SizeCase{17, 664, 17, true},
                                           SizeCase{0, 304, 2,
                                                    false},  // 0 and 1 act as 2; 512 palette bytes cannot fit
                                           SizeCase{1, 304, 2, false}, SizeCase{2, 304, 2, false}));

TEST(TilesetTableSize, HugeMinimumRunIsTooSmallWithoutWrapping) {
    const Bytes image(4096, 0);
    for (const std::uint64_t d : {std::numeric_limits<std::uint64_t>::max(), std::uint64_t{1} << 60}) {
        const auto result = locate_tileset_table(image, GbaLayout::Slot1, d, false);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), RomExtractorError::stream_too_small(4096));
    }
}

TEST(TilesetTableSize, EmptyImageIsTooSmall) {
    const auto result = locate_tileset_table(ByteView{}, GbaLayout::Slot2, 17, false);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::stream_too_small(0));
}

// ---------------------------------------------------------------------------------------------
// Where a table may start.

struct PositionCase {
    std::size_t at;
    bool found;
};

class TilesetTablePosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TilesetTablePosition, OnlyAlignedStartsFromC0AreTried) {
    const auto& c = GetParam();
    const Bytes image = image_with(0x1000, c.at, GbaLayout::Slot1, valid_run(3));
    const auto result = locate_tileset_table(image, GbaLayout::Slot1, 3, false);
    if (c.found) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->records.size(), 3u);
    } else {
        expect_no_table(result);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, TilesetTablePosition,
                         ::testing::Values(PositionCase{0xC0, true}, PositionCase{0xC4, true},
                                           PositionCase{0xBC, false}, PositionCase{0xB0, false},
                                           PositionCase{0xC2, false}, PositionCase{0xC1, false}));

TEST(TilesetTablePosition, TableEndingAtTheLastCandidateIsFound) {
    // The last candidate is length - d * 24; the descriptors end exactly at the image end.
    const std::size_t length = 0x1000;
    Bytes image = image_with(length, length - 3 * kDescriptorSize, GbaLayout::Slot2, valid_run(3));
    const auto result = locate_tileset_table(image, GbaLayout::Slot2, 3, false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->records.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Run rules.

TEST(TilesetTableRun, StopsAtSeventySixDescriptors) {
    const Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(80));
    const auto result = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->records.size(), 76u);
}

TEST(TilesetTableRun, MinimumAboveTheCapNeverMatches) {
    const Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(80));
    expect_no_table(locate_tileset_table(image, GbaLayout::Slot1, 77, false));
}

TEST(TilesetTableRun, ShortRunIsRejectedAndALaterTableIsFound) {
    const std::size_t later = 0x1000;
    Bytes image = image_with(0x2000, 0xC0, GbaLayout::Slot1, valid_run(42));
    auto second = valid_run(43);
    for (auto& d : second) d.palettes = gba_address(0x1800);
    fixtures::ByteWriter table;
    for (const auto& d : second) fixtures::write_gba_tileset_descriptor(table, GbaLayout::Slot1, d);
    std::copy(table.data().begin(), table.data().end(), image.begin() + later);

    const auto result = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->records.size(), 43u);
    EXPECT_EQ(result->records[0].palettes_offset, 0x1800u);

    const Bytes without_second(image.begin(), image.begin() + later);
    expect_no_table(locate_tileset_table(without_second, GbaLayout::Slot1, 43, false));
}

TEST(TilesetTableRun, MinimumOfZeroOrOneNeedsTwoDescriptors) {
    for (const std::uint64_t d : {0u, 1u}) {
        expect_no_table(
            locate_tileset_table(image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(1)), GbaLayout::Slot1, d, false));
        const auto two =
            locate_tileset_table(image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(2)), GbaLayout::Slot1, d, false);
        ASSERT_TRUE(two.has_value());
        EXPECT_EQ(two->records.size(), 2u);
    }
}

TEST(TilesetTableRun, NeverStartsAtASecondaryTileset) {
    auto run = valid_run(44);
    run[0].secondary = 1;
    run[1].palettes = gba_address(0xB00);
    const Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, run);
    const auto result = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->records.size(), 43u);
    EXPECT_EQ(result->records[0].palettes_offset, 0xB00u);

    run.pop_back();
    expect_no_table(locate_tileset_table(image_with(0x1000, 0xC0, GbaLayout::Slot1, run), GbaLayout::Slot1, 43, false));
}

TEST(TilesetTableRun, RecordsCarryOffsetsAndFlags) {
    auto run = valid_run(3);
    run[1] = {1, 1, gba_address(kTilesAt), gba_address(0xA10), gba_address(0xC20), gba_address(0xD30), gba_address(4)};
    for (const auto layout : {GbaLayout::Slot1, GbaLayout::Slot2}) {
        const auto result = locate_tileset_table(image_with(0x1000, 0xC0, layout, run), layout, 2, false);
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->records.size(), 3u);
        EXPECT_EQ(result->records[0],
                  (TilesetRecord{kTilesAt, kPalettesAt, kMetatilesAt, kAttributesAt, false, false}));
        EXPECT_EQ(result->records[1], (TilesetRecord{kTilesAt, 0xA10, 0xC20, 0xD30, true, true}));
    }
}

TEST(TilesetTableRun, LayoutDecidesWhichFieldIsTheAttributesPointer) {
    // Slot1 order with a zero optional pointer: read as Slot2, the attributes pointer is 0.
    const Bytes image = image_with(0x1000, 0xC0, GbaLayout::Slot1, valid_run(3));
    expect_no_table(locate_tileset_table(image, GbaLayout::Slot2, 2, false));
    const Bytes slot2 = image_with(0x1000, 0xC0, GbaLayout::Slot2, valid_run(3));
    expect_no_table(locate_tileset_table(slot2, GbaLayout::Slot1, 2, false));
}

// Descriptor 2 of a run of 5 is changed; the run then holds 2 records (ended) or 5 (accepted).
enum class Field { Byte, Tiles, Palettes, Metatiles, Attributes, Optional };

struct RunCase {
    std::string name;
    Field field;
    std::size_t byte;  // for Field::Byte
    std::uint32_t value;
    std::size_t expected_records;
};

constexpr std::size_t kLength = 0x1000;

class TilesetTableRunEnd : public ::testing::TestWithParam<std::tuple<GbaLayout, RunCase>> {};

std::size_t field_offset(GbaLayout layout, Field field) {
    switch (field) {
        case Field::Tiles:
            return 4;
        case Field::Palettes:
            return 8;
        case Field::Metatiles:
            return 12;
        case Field::Attributes:
            return layout == GbaLayout::Slot1 ? 20 : 16;
        case Field::Optional:
            return layout == GbaLayout::Slot1 ? 16 : 20;
        case Field::Byte:
            break;
    }
    return 0;
}

TEST_P(TilesetTableRunEnd, ChangedDescriptorEndsOrContinuesTheRun) {
    const auto& [layout, c] = GetParam();
    Bytes image = image_with(kLength, 0xC0, layout, valid_run(5));
    const std::size_t at = 0xC0 + 2 * kDescriptorSize;
    if (c.field == Field::Byte) {
        image[at + c.byte] = static_cast<std::uint8_t>(c.value);
    } else {
        gba_test::patch_u32(image, at + field_offset(layout, c.field), c.value);
    }
    const auto result = locate_tileset_table(image, layout, 2, false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->records.size(), c.expected_records);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, TilesetTableRunEnd,
    ::testing::Combine(
        ::testing::Values(GbaLayout::Slot1, GbaLayout::Slot2),
        ::testing::Values(RunCase{"CompressedFlagTwo", Field::Byte, 0, 2, 2},
                          RunCase{"SecondaryFlagTwo", Field::Byte, 1, 2, 2}, RunCase{"Byte2Set", Field::Byte, 2, 1, 2},
                          RunCase{"Byte3Set", Field::Byte, 3, 1, 2},
                          RunCase{"SecondaryInsideRun", Field::Byte, 1, 1, 5},
                          RunCase{"CompressedWithTag", Field::Byte, 0, 1, 5},
                          RunCase{"TilesBelowRom", Field::Tiles, 0, 0x07FFFFFC, 2},
                          RunCase{"TilesAboveRom", Field::Tiles, 0, 0x0A000000, 2},
                          RunCase{"TilesPastImage", Field::Tiles, 0, gba_address(kLength), 2},
                          RunCase{"TilesLastByte", Field::Tiles, 0, gba_address(kLength - 1), 5},
                          RunCase{"TilesHighRomPastImage", Field::Tiles, 0, 0x09000300, 2},
                          RunCase{"PalettesZero", Field::Palettes, 0, 0, 2},
                          RunCase{"Palettes511Left", Field::Palettes, 0, gba_address(kLength - 511), 2},
                          RunCase{"Palettes512Left", Field::Palettes, 0, gba_address(kLength - 512), 5},
                          RunCase{"MetatilesPastImage", Field::Metatiles, 0, gba_address(kLength), 2},
                          RunCase{"MetatilesLastByte", Field::Metatiles, 0, gba_address(kLength - 1), 5},
                          RunCase{"AttributesZero", Field::Attributes, 0, 0, 2},
                          RunCase{"Attributes63Left", Field::Attributes, 0, gba_address(kLength - 63), 2},
                          RunCase{"Attributes64Left", Field::Attributes, 0, gba_address(kLength - 64), 5},
                          RunCase{"OptionalValid", Field::Optional, 0, gba_address(0x10), 5},
                          RunCase{"OptionalOutsideRom", Field::Optional, 0, 0x0A000000, 2},
                          RunCase{"OptionalSmall", Field::Optional, 0, 0x00000010, 2},
                          RunCase{"OptionalPastImage", Field::Optional, 0, gba_address(kLength), 2})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == GbaLayout::Slot1 ? "Slot1_" : "Slot2_") +
               std::get<1>(info.param).name;
    });

TEST(TilesetTableRunEnd, CompressedTilesMustStartWithTheLz10Tag) {
    auto run = valid_run(5);
    run[2].compressed = 1;
    run[2].tiles = gba_address(0x300);  // a zero byte
    const auto ended =
        locate_tileset_table(image_with(kLength, 0xC0, GbaLayout::Slot1, run), GbaLayout::Slot1, 2, false);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->records.size(), 2u);

    run[2].tiles = gba_address(kTilesAt);  // holds 0x10
    const auto kept =
        locate_tileset_table(image_with(kLength, 0xC0, GbaLayout::Slot1, run), GbaLayout::Slot1, 2, false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->records.size(), 5u);
}

TEST(TilesetTableRunEnd, DescriptorCutByTheImageEndEndsTheRun) {
    // Five valid descriptors at the end of the image; the last byte of the fifth is cut off.
    const std::size_t at = 0x1000;
    Bytes image = image_with(at + 5 * kDescriptorSize, at, GbaLayout::Slot1, valid_run(5));
    image.pop_back();
    const auto result = locate_tileset_table(image, GbaLayout::Slot1, 2, false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->records.size(), 4u);
}

}  // namespace
}  // namespace varnok
