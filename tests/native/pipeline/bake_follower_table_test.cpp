/*
 * Checks the fixed table that maps a species number to its follower sprite entries in the archive.
 * Chosen rows are compared in full, and two sweeps over the whole table then test the rules that
 * hold between rows: which species have a female sprite, and that entries rise and stay inside the
 * archive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "pipeline/follower_table.hpp"

namespace varnok {
namespace {

// The row lists the normal entry, the female flag and the female entry. The female entry usually
// follows the normal one, but species 201 has 501 and 506 because its extra entries lie between.
struct ExpectedRow {
    std::uint16_t species;
    FollowerRow row;
};

class FollowerTableRowTest : public ::testing::TestWithParam<ExpectedRow> {};

TEST_P(FollowerTableRowTest, RowFollowsTheEntryRule) {
    const ExpectedRow& expected = GetParam();
    // Species numbers start at 1 and the table at 0, hence the subtraction.
    EXPECT_EQ(follower_table()[expected.species - 1], expected.row) << "species " << expected.species;
}

// The thirteen species with a female sprite, then rows around the species with extra entries.
INSTANTIATE_TEST_SUITE_P(FemaleRows, FollowerTableRowTest,
                         ::testing::Values(ExpectedRow{3, {299, 1, 300}}, ExpectedRow{25, {322, 1, 323}},
                                           ExpectedRow{154, {452, 1, 453}}, ExpectedRow{201, {501, 1, 506}},
                                           ExpectedRow{202, {529, 1, 530}}, ExpectedRow{208, {536, 1, 537}},
                                           ExpectedRow{214, {543, 1, 544}}, ExpectedRow{415, {752, 1, 753}},
                                           ExpectedRow{443, {783, 1, 784}}, ExpectedRow{444, {785, 1, 786}},
                                           ExpectedRow{445, {787, 1, 788}}, ExpectedRow{449, {792, 1, 793}},
                                           ExpectedRow{450, {794, 1, 795}}));
// Gaps show where extra entries sit: species 172 has 471 and 173 has 473, so one entry is passed
// over, and between 479 at 824 and 480 at 830 there are five.
INSTANTIATE_TEST_SUITE_P(SampleRows, FollowerTableRowTest,
                         ::testing::Values(ExpectedRow{1, {297, 0, 0}}, ExpectedRow{2, {298, 0, 0}},
                                           ExpectedRow{4, {301, 0, 0}}, ExpectedRow{172, {471, 0, 0}},
                                           ExpectedRow{173, {473, 0, 0}}, ExpectedRow{386, {716, 0, 0}},
                                           ExpectedRow{387, {720, 0, 0}}, ExpectedRow{412, {745, 0, 0}},
                                           ExpectedRow{413, {748, 0, 0}}, ExpectedRow{414, {751, 0, 0}},
                                           ExpectedRow{479, {824, 0, 0}}, ExpectedRow{480, {830, 0, 0}},
                                           ExpectedRow{492, {843, 0, 0}}, ExpectedRow{493, {845, 0, 0}}));

TEST(FollowerTableTest, ExactlyThirteenSpeciesHaveAFemaleSprite) {
    std::set<std::uint16_t> female;
    for (std::uint16_t s = 1; s <= kFollowerTableSpecies; ++s) {
        const FollowerRow& row = follower_table()[s - 1];
        if (row.has_female != 0) {
            female.insert(s);
        } else {
            // Without a female sprite the entry must be 0, so a stale number cannot hide behind a
            // cleared flag.
            EXPECT_EQ(row.female_entry, 0) << "species " << s;
        }
    }
    EXPECT_EQ(female, (std::set<std::uint16_t>{3, 25, 154, 201, 202, 208, 214, 415, 443, 444, 445, 449, 450}));
}

TEST(FollowerTableTest, EntriesRiseAndFitTheFullArchive) {
    // Begins at 2 because each row is compared with the one before it. A strict rise also means
    // that no two species share a normal entry.
    for (std::uint16_t s = 2; s <= kFollowerTableSpecies; ++s) {
        EXPECT_GT(follower_table()[s - 1].entry, follower_table()[s - 2].entry) << "species " << s;
    }
    // As the entries rise, the last row holds the largest, so this one check bounds the normal
    // entries of the whole table.
    EXPECT_LT(follower_table().back().entry, 846);
}

}  // namespace
}  // namespace varnok
