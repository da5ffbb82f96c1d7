#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "containers/gba/named_webp.hpp"
#include "io/bytes.hpp"

namespace varnok {

struct OverworldSpriteRow {
    std::uint16_t graphics_number;  // index into the image's sprite description table
    std::string_view name;
};

inline constexpr std::array<OverworldSpriteRow, 11> kOverworldSpriteRows{{
    {0, "player_kesh"},
    {7, "player_lune"},
    {18, "youngster"},
    {19, "boy"},
    {20, "bug_catcher"},
    {22, "lass"},
    {58, "nurse_mireth"},
    {59, "mart_clerk"},
    {65, "prof_hollin"},
    {66, "rival_tarek"},
    {72, "gym_leader_dunmar"},
}};

// One horizontal strip of animation frames per sprite row that decodes; never fails.
NamedWebp extract_overworld_sprites(ByteView image);

}  // namespace varnok
