/*
 * Checks parse_nclr, which cuts a slice of 16-bit colours out of an NCLR file and converts it to a
 * palette. The tests build a small valid file, patch its slice size at byte 32, its slice offset
 * at byte 36 or its magics, and compare the colours or the failure text. The offset counts from
 * byte 24, so the usual 16 leads to byte 40, right behind the headers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/nitro2d/nclr.hpp"
#include "fixtures/nitro2d_writer.hpp"
#include "containers/nitro2d/nitro2d_test_util.hpp"

namespace varnok {
namespace {

using namespace testing_nitro2d;

// Sixteen colours make 32 bytes. The first is white, so clearing entry 0 to transparent black is
// plain to see.
const std::vector<std::uint16_t> kColours = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x0421, 0x801F, 0x1234, 0x4321,
                                             0x0000, 0x7FFE, 0x0011, 0x2200, 0x3300, 0x0044, 0x5555, 0x6666};

class NclrStoredForms : public ::testing::TestWithParam<Stored> {};

TEST_P(NclrStoredForms, GivesTheColoursInOrder) {
    const Bytes file = stored_as(GetParam(), fixtures::build_nclr(kColours));
    auto palette = parse_nclr(file, true);
    ASSERT_TRUE(palette.has_value()) << failure_of(palette);
    // The expected value uses the same conversion as the other colour tests, so what is checked
    // here is which bytes are taken and in what order.
    Palette expected = bgr555_to_rgba(fixtures::bgr555_bytes(kColours), true);
    EXPECT_EQ(*palette, expected);
    EXPECT_EQ(parse_nclr_owned(file, true), palette);
}

INSTANTIATE_TEST_SUITE_P(Forms, NclrStoredForms, kAllStoredForms,
                         [](const auto& info) { return std::string(stored_name(info.param)); });

// Offset 16 gives 24 + 16 = 40, and 32 bytes from there end at 71. The last colour therefore lies
// at 40 + 15 * 2 = 70.
TEST(Nclr, SixteenColoursComeFromBytes40To71) {
    const Bytes file = fixtures::build_nclr(kColours);
    ASSERT_EQ(read_u32le(file, 32), 32U);
    ASSERT_EQ(read_u32le(file, 36), 16U);
    auto palette = parse_nclr(file, false);
    ASSERT_TRUE(palette.has_value());
    ASSERT_EQ(palette->size(), 16U);
    EXPECT_EQ((*palette)[0], (Rgba{255, 255, 255, 255}));
    EXPECT_EQ((*palette)[15], bgr555_to_rgba(ByteView(file).subspan(70, 2), false)[0]);
    // The second argument makes entry 0 transparent black; with false, above, it stays opaque
    // white.
    EXPECT_EQ(parse_nclr(file, true)->at(0), (Rgba{0, 0, 0, 0}));
}

struct SliceCase {
    const char* name;
    std::uint32_t size;
    std::uint32_t offset;
    std::size_t colours;  // expected count; 0 means the slice is refused
};

class NclrSlices : public ::testing::TestWithParam<SliceCase> {};

// A slice that starts inside the file is cut at its end: size 0xFFFFFFFF at offset 0 covers bytes
// 24 to 71, 48 bytes or 24 colours. Offset 48 starts at 72, the very end, and is refused. The
// start must be computed in more than 32 bits, since 24 + 0xFFFFFFFF would wrap to 23 and seem to
// lie inside.
TEST_P(NclrSlices, CutAtTheDataEndOrRefuseAnEmptySlice) {
    const auto& c = GetParam();
    Bytes file = fixtures::build_nclr(kColours);  // 72 bytes
    patch_u32(file, 32, c.size);
    patch_u32(file, 36, c.offset);
    auto palette = parse_nclr(file, true);
    if (c.colours == 0) {
        EXPECT_EQ(failure_of(palette), "NCLR: invalid TTLP palette slice");
    } else {
        ASSERT_TRUE(palette.has_value()) << failure_of(palette);
        EXPECT_EQ(palette->size(), c.colours);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NclrSlices,
    ::testing::Values(SliceCase{"SizePastTheEnd", 1000, 16, 16}, SliceCase{"OddSize", 33, 16, 16},
                      SliceCase{"LastTwoBytes", 2, 46, 1},
                      SliceCase{"StartAtTheEnd", 32, 48, 0}, SliceCase{"StartPastTheEnd", 32, 49, 0},
                      SliceCase{"ZeroSize", 0, 16, 0}, SliceCase{"OffsetNearTheTop", 0xFFFFFFFF, 0xFFFFFFFF, 0},
                      SliceCase{"SizeNearTheTop", 0xFFFFFFFF, 0, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Nclr, OneByteSliceIsAnEmptyPalette) {
    // One byte is a valid slice: no whole colour, so no colour at all.
    Bytes file = fixtures::build_nclr(kColours);
    // Tested apart from the table because a count of 0 there stands for a refusal, while this
    // slice is accepted.
    patch_u32(file, 32, 1);
    auto palette = parse_nclr(file, true);
    ASSERT_TRUE(palette.has_value());
    EXPECT_TRUE(palette->empty());
}

struct MagicCase {
    const char* name;
    std::size_t length;
    // Position of the byte to replace; 99 lies past the end and leaves the file as it is.
    std::size_t at;
    char replacement;
};

class NclrMagic : public ::testing::TestWithParam<MagicCase> {};

TEST_P(NclrMagic, RefusesWithTheMagicReason) {
    const auto& c = GetParam();
    // Without colours the file is just its 40 bytes of headers, so a length of 39 spoils the size
    // and nothing else.
    Bytes file = truncated(fixtures::build_nclr({}), c.length);
    if (c.at < file.size()) file[c.at] = static_cast<std::uint8_t>(c.replacement);
    EXPECT_EQ(failure_of(parse_nclr(file, true)), "NCLR: missing RLCN/TTLP magic");
}

INSTANTIATE_TEST_SUITE_P(Table, NclrMagic,
                         ::testing::Values(MagicCase{"ThirtyNineBytes", 39, 99, 0},
                                           MagicCase{"FileMagic", 40, 3, 'X'}, MagicCase{"ChunkMagic", 40, 16, 'X'},
                                           MagicCase{"Empty", 0, 99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same 40 bytes with intact magics get past the magic check and fail only at the slice, which
// shows that the replaced byte is what the cases above trip over.
TEST(Nclr, FortyBytesWithNoColoursIsAnEmptySlice) {
    EXPECT_EQ(failure_of(parse_nclr(fixtures::build_nclr({}), true)), "NCLR: invalid TTLP palette slice");
}

TEST(Nclr, DecompressionFailurePassesThrough) {
    EXPECT_EQ(failure_of(parse_nclr(broken_lz10(), true)), "CORRUPT_COMPRESSION");
}

}  // namespace
}  // namespace varnok
