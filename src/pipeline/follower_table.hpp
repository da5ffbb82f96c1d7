#pragma once

#include <array>
#include <cstdint>

namespace varnok {

// Where the follower archive keeps the sprite of one species.
struct FollowerRow {
    std::uint16_t entry = 0;         // archive entry of the species' sprite
    std::uint16_t has_female = 0;    // 1 when the species has a female sprite
    std::uint16_t female_entry = 0;  // archive entry of the female sprite, 0 when none
    bool operator==(const FollowerRow&) const = default;
};

inline constexpr std::uint16_t kFollowerTableSpecies = 493;

// Row s - 1 for species s.
using FollowerTable = std::array<FollowerRow, kFollowerTableSpecies>;

const FollowerTable& follower_table();

}  // namespace varnok
