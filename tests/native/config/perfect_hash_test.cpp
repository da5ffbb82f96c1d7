/*
 * Checks that build_perfect_hash gives n distinct keys n separate slots with no gaps, and that
 * perfect_hash_slot finds them from the seeds alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/perfect_hash.hpp"

namespace varnok {
namespace {

std::vector<std::string> asset_like_keys(std::size_t count) {
    std::vector<std::string> keys{"/index.html"};
    // Different multiples of 7919 keep the keys distinct, which a layout needs.
    for (std::size_t i = 1; i < count; ++i) keys.push_back("/assets/chunk-" + std::to_string(i * 7919) + ".js");
    return keys;
}

class PerfectHashTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PerfectHashTest, SendsEveryKeyToItsOwnSlot) {
    const auto owned = asset_like_keys(GetParam());
    const std::vector<std::string_view> keys(owned.begin(), owned.end());
    const auto layout = build_perfect_hash(keys);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->seeds.size(), keys.size());
    std::set<std::size_t> slots;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t slot = perfect_hash_slot(keys[i], layout->seeds);
        ASSERT_LT(slot, keys.size());
        // key_of_slot is the inverse of the slot function.
        EXPECT_EQ(layout->key_of_slot[slot], i) << keys[i];
        slots.insert(slot);
    }
    // As many different slots as keys, all below n, means that each slot is used once.
    EXPECT_EQ(slots.size(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PerfectHashTest, ::testing::Values(1, 2, 4, 17, 250, 2000));

TEST(PerfectHash, AnEmptySetHasNoSlots) {
    const auto layout = build_perfect_hash({});
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->seeds.empty());
    // Without seeds the answer is 0, which is no valid index here.
    EXPECT_EQ(perfect_hash_slot("/x", layout->seeds), 0U);
}

}  // namespace
}  // namespace varnok
