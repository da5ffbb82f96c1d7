/*
 * Checks that an animation file is read into a list of sequence numbers with their frame counts.
 * The list has as many items as the file claims, even where the data ends early. Files are built
 * from plain frame counts, then compressed, cut or patched before parsing, and refusals are
 * compared by their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/nitro2d_test_util.hpp"
#include "fixtures/nitro2d_writer.hpp"

namespace varnok {
namespace {

using namespace testing_nitro2d;

class NanrStoredForms : public ::testing::TestWithParam<Stored> {};

// The values include 0 and 65535, the ends of the 16-bit range, and are unsorted so that a changed
// order would show. parse_nanr_owned must agree with parse_nanr in each stored form.
TEST_P(NanrStoredForms, ReadsEverySequenceInOrder) {
    const std::vector<std::uint16_t> frames = {3, 0, 65535, 7, 1};
    const Bytes file = stored_as(GetParam(), fixtures::build_nanr(frames));
    auto sequences = parse_nanr(file);
    ASSERT_TRUE(sequences.has_value()) << failure_of(sequences);
    EXPECT_EQ(*sequences, (std::vector<SequenceFrame>{{0, 3}, {1, 0}, {2, 65535}, {3, 7}, {4, 1}}));
    EXPECT_EQ(parse_nanr_owned(file), sequences);
}

INSTANTIATE_TEST_SUITE_P(Forms, NanrStoredForms, kAllStoredForms,
                         [](const auto& info) { return std::string(stored_name(info.param)); });

TEST(Nanr, NoSequencesGiveAnEmptyList) {
    const Bytes file = fixtures::build_nanr({});
    ASSERT_EQ(file.size(), 40U);
    auto sequences = parse_nanr(file);
    ASSERT_TRUE(sequences.has_value()) << failure_of(sequences);
    EXPECT_TRUE(sequences->empty());
}

TEST(Nanr, FrameCountsBeyondTheDataReadAsZero) {
    const std::vector<std::uint16_t> frames = {5, 6, 7};
    // Records are 16 bytes from offset 40, with the frame count in the first two. At 42 bytes the
    // first count is whole; at 41 it is half there and reads as 0.
    const Bytes cut = truncated(fixtures::build_nanr(frames), 42);  // ends after the first frame count
    EXPECT_EQ(parse_nanr(cut).value(), (std::vector<SequenceFrame>{{0, 5}, {1, 0}, {2, 0}}));
    const Bytes one_byte_short = truncated(fixtures::build_nanr(frames), 41);
    EXPECT_EQ(parse_nanr(one_byte_short).value(), (std::vector<SequenceFrame>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(Nanr, AlwaysGivesTheStoredCount) {
    Bytes file = fixtures::build_nanr(std::vector<std::uint16_t>{9});
    patch_u16(file, 24, 0xFFFF);
    // The table position is 16 plus this value. In 32 bits the sum would wrap to 15, which is
    // inside the file, and give values other than the expected zeros.
    patch_u32(file, 28, 0xFFFFFFFF);  // a table far beyond the data
    auto sequences = parse_nanr(file);
    ASSERT_TRUE(sequences.has_value());
    ASSERT_EQ(sequences->size(), 65535U);
    EXPECT_EQ(sequences->back(), (SequenceFrame{65534, 0}));
    EXPECT_EQ(sequences->front(), (SequenceFrame{0, 0}));
}

TEST(Nanr, TableOffsetCountsFromTheChunkStart) {
    Bytes file = fixtures::build_nanr(std::vector<std::uint16_t>{4, 8});
    // The chunk begins at 16, so this points to 16 + 24 + 16 = 56, the second record. Sequence 1
    // would then be at 72, the end of the file, and reads as 0.
    patch_u32(file, 28, 0x18 + 16);  // skip the first record
    EXPECT_EQ(parse_nanr(file).value(), (std::vector<SequenceFrame>{{0, 8}, {1, 0}}));
}

struct MagicCase {
    const char* name;
    std::size_t length;
    // Position of the byte to spoil; a position past the cut leaves the bytes as they are, so the
    // length alone is tested.
    std::size_t at;
};

class NanrMagic : public ::testing::TestWithParam<MagicCase> {};

TEST_P(NanrMagic, RefusesWithTheMagicReason) {
    const auto& c = GetParam();
    Bytes file = truncated(fixtures::build_nanr(std::vector<std::uint16_t>{1, 2}), c.length);
    if (c.at < file.size()) file[c.at] = 'x';
    EXPECT_EQ(failure_of(parse_nanr(file)), "NANR: missing RNAN/KBNA magic");
}

// 40 bytes is the smallest accepted length. One byte less gives the same reason as a wrong letter
// in either magic.
INSTANTIATE_TEST_SUITE_P(Table, NanrMagic,
                         ::testing::Values(MagicCase{"ThirtyNineBytes", 39, 99}, MagicCase{"FileMagic", 40, 1},
                                           MagicCase{"ChunkMagic", 40, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text has no NANR prefix, so the decompression error is handed on unchanged.
TEST(Nanr, DecompressionFailurePassesThrough) {
    EXPECT_EQ(failure_of(parse_nanr(broken_lz10())), "CORRUPT_COMPRESSION");
}

}  // namespace
}  // namespace varnok
