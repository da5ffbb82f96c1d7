/*
 * Checks the reading of cell files, where each cell record names a run of 6-byte OAM entries that
 * become parts with position, size and flips. Whole files are built from known parts and read
 * back, in narrow and wide record forms and in compressed form. Other tests cut or patch the file
 * to show where reading stops. A last group feeds raw attribute words to check the bit fields one
 * by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/nitro2d/ncer.hpp"
#include "containers/nitro2d/nitro2d_test_util.hpp"
#include "fixtures/nitro2d_writer.hpp"

namespace varnok {
namespace {

using namespace testing_nitro2d;
using fixtures::OamAttributes;

// The twelve parts use twelve different sizes, which are all the combinations of the square, wide
// and tall shapes with four sizes each. Positions reach both ends, -256 to 255 across and -128 to
// 127 down, and the empty middle cell checks that it keeps its place.
const std::vector<std::vector<OamPart>> kCells = {
    {{-40, -48, 64, 64, 0, false, false}, {24, -48, 32, 64, 64, true, false}, {-40, 16, 64, 32, 96, false, true}},
    {},
    {{-256, -128, 8, 8, 1023, true, true}, {255, 127, 16, 8, 5, false, false}, {0, 0, 8, 32, 7, false, true},
     {1, 2, 16, 32, 9, true, false}, {3, 4, 32, 8, 11, false, false}, {5, 6, 16, 16, 13, false, false},
     {7, 8, 32, 16, 15, false, false}, {9, 10, 8, 16, 17, false, false}, {11, 12, 32, 32, 19, false, false}},
};

// Numbers the cells by position, counting the empty ones too.
std::vector<OamCell> indexed(const std::vector<std::vector<OamPart>>& cells) {
    std::vector<OamCell> out;
    for (std::size_t i = 0; i < cells.size(); ++i) out.push_back({i, cells[i]});
    return out;
}

struct RoundTripCase {
    bool wide_records;
    Stored stored;
};

class NcerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(NcerRoundTrip, ReadsEveryCellAndPart) {
    const auto [wide, stored] = GetParam();
    const Bytes file = stored_as(stored, fixtures::build_ncer(kCells, wide));
    auto cells = parse_ncer(file);
    ASSERT_TRUE(cells.has_value()) << failure_of(cells);
    EXPECT_EQ(*cells, indexed(kCells));
    EXPECT_EQ(parse_ncer_owned(file), cells);
}

// Both record widths are read plain, and each is also read from one compressed form.
INSTANTIATE_TEST_SUITE_P(Forms, NcerRoundTrip,
                         ::testing::Values(RoundTripCase{false, Stored::Plain}, RoundTripCase{true, Stored::Plain},
                                           RoundTripCase{false, Stored::Lz10}, RoundTripCase{true, Stored::Lz11}),
                         [](const auto& info) {
                             return std::string(info.param.wide_records ? "Wide" : "Narrow") +
                                    stored_name(info.param.stored);
                         });

TEST(Ncer, RecordsStartAtOffset40AndTheirWidthFollowsAttributeBit0) {
    const std::vector<std::vector<OamPart>> cells = {{kCells[0][0]}, {kCells[0][1], kCells[0][2]}};
    const Bytes narrow = fixtures::build_ncer(cells, false);
    EXPECT_EQ(read_u32le(narrow, 28), 0x18U);
    EXPECT_EQ(read_u16le(narrow, 40), 1U);      // cell 0's OAM count
    EXPECT_EQ(read_u16le(narrow, 40 + 8), 2U);  // cell 1 at 8 bytes
    const Bytes wide = fixtures::build_ncer(cells, true);
    EXPECT_EQ(read_u16le(wide, 40 + 16), 2U);  // cell 1 at 16 bytes
    // Reading wide records as narrow ones must give other cells: the bit is what decides.
    Bytes misread = wide;
    patch_u16(misread, 26, 0);
    EXPECT_NE(parse_ncer(misread).value(), indexed(cells));
}

TEST(Ncer, NoCellsGiveAnEmptyList) {
    const Bytes file = fixtures::build_ncer(std::vector<std::vector<OamPart>>{});
    ASSERT_EQ(file.size(), 48U);
    auto cells = parse_ncer(file);
    ASSERT_TRUE(cells.has_value()) << failure_of(cells);
    EXPECT_TRUE(cells->empty());
}

TEST(Ncer, StopsAtTheFirstCellRecordBeyondTheData) {
    const std::vector<std::vector<OamPart>> cells(5, std::vector<OamPart>{kCells[0][0]});
    // Record 3 of 5 starts at 40 + 24 and is cut after 7 of its 8 bytes.
    const Bytes file = truncated(fixtures::build_ncer(cells), 40 + 24 + 7);
    auto read = parse_ncer(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3U);
    // The three cells stay in the list without parts, while the incomplete fourth record ends the
    // list instead of adding an empty cell.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*read)[i].cellIndex, i);
        EXPECT_TRUE((*read)[i].parts.empty());  // their OAM data lay after the cut
    }
}

TEST(Ncer, CutsACellAtItsFirstEntryBeyondTheDataAndGoesOn) {
    const std::vector<std::vector<OamPart>> cells = {{kCells[0][0], kCells[0][1], kCells[0][2]}, {kCells[2][0]}};
    Bytes file = fixtures::build_ncer(cells);
    ASSERT_EQ(file.size(), 40 + 16 + 4 * 6U);  // the OAM data ends the file
    patch_u16(file, 40, 9);                    // cell 0 claims 9 entries: 4 are there
    auto read = parse_ncer(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2U);
    // Entries are not tied to one cell: the run of cell 0 goes on into the entry of cell 1, so
    // that part appears in both. Cell 1 is still read from its own offset.
    EXPECT_EQ((*read)[0].parts, (std::vector<OamPart>{kCells[0][0], kCells[0][1], kCells[0][2], kCells[2][0]}));
    EXPECT_EQ((*read)[1].parts, (std::vector<OamPart>{kCells[2][0]}));
}

TEST(Ncer, StoredCountsBeyondTheDataAreHarmless) {
    Bytes file = fixtures::build_ncer(kCells);
    patch_u16(file, 24, 0xFFFF);  // every cell record past the third reads OAM bytes as records
    patch_u16(file, 40, 0xFFFF);
    auto read = parse_ncer(file);
    ASSERT_TRUE(read.has_value());
    // From offset 40 there are 24 bytes of records and 12 * 6 = 72 bytes of OAM data, so at most
    // 96 / 8 = 12 narrow records can be read.
    EXPECT_LT(read->size(), 20U);
    Bytes far_table = fixtures::build_ncer(kCells);
    // The table offset is far outside the file, so not even the first record can be read and the
    // list is empty.
    patch_u32(far_table, 28, 0xFFFFFFFF);
    EXPECT_TRUE(parse_ncer(far_table).value().empty());
    Bytes far_oam = fixtures::build_ncer(kCells);
    // Bytes 44 to 47 hold the OAM offset of cell 0. The cell itself remains and only its parts are
    // lost.
    patch_u32(far_oam, 44, 0xFFFFFFFF);
    EXPECT_TRUE(parse_ncer(far_oam).value().at(0).parts.empty());
}

// --- attribute decoding ---

struct OamCase {
    const char* name;
    // Written to the file as given, so bits that build_ncer would not set can be tried as well.
    OamAttributes attributes;
    OamPart part;
};

class NcerOamAttributes : public ::testing::TestWithParam<OamCase> {};

TEST_P(NcerOamAttributes, DecodeToThePart) {
    const auto& c = GetParam();
    const std::vector<std::vector<OamAttributes>> cells = {{c.attributes}};
    auto read = parse_ncer(fixtures::build_ncer_raw(cells));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1U);
    ASSERT_EQ(read->at(0).parts.size(), 1U);
    EXPECT_EQ(read->at(0).parts[0], c.part);
}

// The first word holds y in its low 8 bits, signed, and the shape in bits 14 and 15. The second
// holds x in 9 signed bits, the flips in bits 12 and 13 and the size in bits 14 and 15; the third
// gives 10 bits. In WideNegativeOrigin, 0x40FF is shape 1 with y = -1, and 0x81FF is size 2 with x
// = -1, which makes 32x16. UnreadBitsIgnored sets the bits in between, and 0xFC07 still gives 7.
// Shape 3 is 8x8 whatever its size bits say.
INSTANTIATE_TEST_SUITE_P(
    Table, NcerOamAttributes,
    ::testing::Values(
        OamCase{"WideNegativeOrigin", {0x40FF, 0x81FF, 0}, {-1, -1, 32, 16, 0, false, false}},
        OamCase{"HorizontalFlip", {0x0000, 0x1000, 0}, {0, 0, 8, 8, 0, true, false}},
        OamCase{"VerticalFlip", {0x0000, 0x2000, 0}, {0, 0, 8, 8, 0, false, true}},
        OamCase{"FlipBitsEvenWithRotation", {0x0300, 0x3000, 0}, {0, 0, 8, 8, 0, true, true}},
        OamCase{"Extremes", {0x0080, 0x0100, 0x03FF}, {-256, -128, 8, 8, 1023, false, false}},
        OamCase{"LargestPositive", {0x007F, 0x00FF, 0}, {255, 127, 8, 8, 0, false, false}},
        OamCase{"UnreadBitsIgnored", {0x3F05, 0x0E06, 0xFC07}, {6, 5, 8, 8, 7, false, false}},
        OamCase{"SquareLargest", {0x0000, 0xC000, 0}, {0, 0, 64, 64, 0, false, false}},
        OamCase{"TallSize1", {0x8000, 0x4000, 0}, {0, 0, 8, 32, 0, false, false}},
        OamCase{"TallSize3", {0x8000, 0xC000, 0}, {0, 0, 32, 64, 0, false, false}},
        OamCase{"WideSize3", {0x4000, 0xC000, 0}, {0, 0, 64, 32, 0, false, false}},
        OamCase{"Shape3Size0", {0xC000, 0x0000, 0}, {0, 0, 8, 8, 0, false, false}},
        OamCase{"Shape3Size1", {0xC000, 0x4000, 0}, {0, 0, 8, 8, 0, false, false}},
        OamCase{"Shape3Size2", {0xC000, 0x8000, 0}, {0, 0, 8, 8, 0, false, false}},
        OamCase{"Shape3Size3", {0xC000, 0xC000, 0}, {0, 0, 8, 8, 0, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- failures ---

struct MagicCase {
    const char* name;
    std::size_t length;
    // A position beyond the cut means that no byte is changed.
    std::size_t at;
};

class NcerMagic : public ::testing::TestWithParam<MagicCase> {};

TEST_P(NcerMagic, RefusesWithTheMagicReason) {
    const auto& c = GetParam();
    Bytes file = truncated(fixtures::build_ncer(kCells), c.length);
    if (c.at < file.size()) file[c.at] = 'x';
    EXPECT_EQ(failure_of(parse_ncer(file)), "NCER: missing RECN/KBEC magic");
}

// The smallest accepted file has 48 bytes, so the cuts to 48 fail only through the spoiled letter,
// at 0 in the file magic or at 18 in the chunk magic.
INSTANTIATE_TEST_SUITE_P(Table, NcerMagic,
                         ::testing::Values(MagicCase{"FortySevenBytes", 47, 99}, MagicCase{"FileMagic", 48, 0},
                                           MagicCase{"ChunkMagic", 48, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// As the text shows, the error keeps its own form and gets no NCER prefix.
TEST(Ncer, DecompressionFailurePassesThrough) {
    EXPECT_EQ(failure_of(parse_ncer(broken_lz10())), "CORRUPT_COMPRESSION");
}

}  // namespace
}  // namespace varnok
