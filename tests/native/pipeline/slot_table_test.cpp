/*
 * Checks the slot table against a second copy of its values kept here, so an edit to the table
 * must be repeated in this test. Names are looked up in both directions, digests are checked for
 * form and for the tier they give, and the defaults of PipelineConfig are pinned. Most tests walk
 * kAllSlots, so a new slot joins them by itself but also needs a row and a new digest total.
 */
#include "pipeline/slot_table.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace varnok {
namespace {

TEST(SlotTableTest, SlotsInIndexOrderWithTheirFormatsOffsetsAndPrefixes) {
    struct Row {
        std::string_view name;
        RomFormat format;
        std::uint64_t code_at;
        std::uint64_t revision_at;
        std::vector<std::string_view> prefixes;
        // Holds only how many digests the slot has; their form is checked in the next test.
        std::size_t digests;
    };
    const std::vector<Row> rows{
        {"slot1_tovasi", RomFormat::Gba, 0xAC, 0xBC, {"VKT"}, 2},
        {"slot2_quessen", RomFormat::Gba, 0xAC, 0xBC, {"VKQ"}, 1},
        {"slot3_durn_sellor", RomFormat::Nds, 0x0C, 0x1E, {"XDN", "XDS"}, 2},
        {"slot4_merrow_tallis", RomFormat::Nds, 0x0C, 0x1E, {"ZMW", "ZMT"}, 3},
        {"slot5_ossery", RomFormat::Nds, 0x0C, 0x1E, {"YSR"}, 3},
    };
    // Stops the test on a size mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(kAllSlots.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RomSlotId slot = kAllSlots[i];
        // The numeric value of a slot must equal its position in kAllSlots.
        EXPECT_EQ(static_cast<std::size_t>(slot), i);
        const SlotInfo& info = slot_info(slot);
        EXPECT_EQ(info.name, rows[i].name);
        EXPECT_EQ(slot_name(slot), rows[i].name);
        EXPECT_EQ(info.format, rows[i].format);
        EXPECT_EQ(info.game_code_offset, rows[i].code_at);
        EXPECT_EQ(info.revision_offset, rows[i].revision_at);
        EXPECT_EQ(info.prefixes, rows[i].prefixes);
        EXPECT_EQ(info.known_digests.size(), rows[i].digests) << rows[i].name;
        EXPECT_EQ(slot_from_name(rows[i].name), slot);
    }
}

TEST(SlotTableTest, KnownDigestsAreFortyLowercaseHexDigitsAndDistinct) {
    std::vector<std::string> all;
    for (const RomSlotId slot : kAllSlots) {
        for (const auto& digest : slot_info(slot).known_digests) {
            EXPECT_EQ(digest.size(), 40u) << digest;
            EXPECT_TRUE(std::ranges::all_of(digest, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
                << digest;
            all.push_back(digest);
        }
    }
    // The total is the sum of the digest counts in the rows above: 2 + 1 + 2 + 3 + 3 = 11.
    EXPECT_EQ(all.size(), 11u);
    // Sorting puts equal digests side by side, so adjacent_find also catches one shared by two
    // slots.
    std::ranges::sort(all);
    EXPECT_EQ(std::ranges::adjacent_find(all), all.end());
}

// An unknown digest is not an error: it gives the compatible tier, even when it is empty or
// belongs to another slot.
TEST(SlotTableTest, TierIsExactOnlyForTheSlotsOwnDigests) {
    for (const RomSlotId slot : kAllSlots) {
        for (const auto& digest : slot_info(slot).known_digests) {
            EXPECT_EQ(tier_for_digest(slot, digest), VerificationTier::VerifiedExact);
            std::string upper = digest;
            std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
            // A digest made of digits alone is unchanged by upper-casing and would rightly stay
            // exact, so it is left out.
            if (upper != digest) {
                EXPECT_EQ(tier_for_digest(slot, upper), VerificationTier::VerifiedCompatible);
            }
            for (const RomSlotId other : kAllSlots) {
                if (other != slot) {
                    EXPECT_EQ(tier_for_digest(other, digest), VerificationTier::VerifiedCompatible);
                }
            }
        }
        EXPECT_EQ(tier_for_digest(slot, std::string(40, '0')), VerificationTier::VerifiedCompatible);
        EXPECT_EQ(tier_for_digest(slot, ""), VerificationTier::VerifiedCompatible);
    }
}

// Lookup does no trimming, case folding or prefix matching; a trailing space is enough to miss.
TEST(SlotTableTest, NamesAreMatchedExactly) {
    for (const std::string_view name : {"", "slot1", "Slot1_tovasi", "slot1_tovasi ", "slot6_other"}) {
        EXPECT_FALSE(slot_from_name(name)) << name;
    }
}

// The verify tests rely on these defaults, for example the runs of 43 and 17 tilesets.
TEST(SlotTableTest, PipelineConfigDefaultsAreTheFixedValues) {
    const PipelineConfig config;
    EXPECT_EQ(config.slot1_min_tileset_run, 43u);
    EXPECT_EQ(config.slot2_min_tileset_run, 17u);
    EXPECT_EQ(config.battle_species, 649);
    EXPECT_EQ(config.follower_species, 493);
    EXPECT_TRUE(config.strict_checks);
}

}  // namespace
}  // namespace varnok
