#include "pipeline/follower_table.hpp"

#include <algorithm>

namespace varnok {
namespace {

constexpr std::uint16_t kFirstFollowerEntry = 297;

// Species whose follower sprite has a female variant stored right after it.
constexpr std::array<std::uint16_t, 13> kFemaleSpecies{3, 25, 154, 201, 202, 208, 214, 415, 443, 444, 445, 449, 450};

// The species whose archive block holds more than its sprites (alternate forms).
struct ExtraEntries {
    std::uint16_t species;
    std::uint16_t count;
};
constexpr std::array<ExtraEntries, 10> kExtraEntries{{
    {172, 1}, {201, 26}, {386, 3}, {412, 2}, {413, 2}, {422, 1}, {423, 1}, {479, 5}, {487, 1}, {492, 1},
}};

// The species whose female sprite follows its alternate forms rather than its own sprite.
constexpr std::uint16_t kLateFemaleSpecies = 201;
constexpr std::uint16_t kLateFemaleOffset = 5;

constexpr bool has_female_sprite(std::uint16_t species) {
    return std::ranges::find(kFemaleSpecies, species) != kFemaleSpecies.end();
}

constexpr std::uint16_t extra_entries(std::uint16_t species) {
    for (const auto& extra : kExtraEntries) {
        if (extra.species == species) return extra.count;
    }
    return 0;
}

constexpr FollowerTable build_follower_table() {
    FollowerTable table{};
    std::uint16_t entry = kFirstFollowerEntry;
    for (std::uint16_t species = 1; species <= kFollowerTableSpecies; ++species) {
        FollowerRow& row = table[species - 1];
        row.entry = entry;
        if (has_female_sprite(species)) {
            row.has_female = 1;
            row.female_entry = static_cast<std::uint16_t>(entry + (species == kLateFemaleSpecies ? kLateFemaleOffset : 1));
        }
        entry = static_cast<std::uint16_t>(entry + 1 + row.has_female + extra_entries(species));
    }
    return table;
}

constexpr FollowerTable kFollowerTable = build_follower_table();

}  // namespace

const FollowerTable& follower_table() { return kFollowerTable; }

}  // namespace varnok
