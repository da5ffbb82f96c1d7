#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "containers/gba/named_webp.hpp"
#include "io/bytes.hpp"

namespace varnok {

struct ItemIconRow {
    std::uint16_t item_number;  // index into the image's item icon table
    std::string_view name;
};

inline constexpr std::array<ItemIconRow, 11> kItemIconRows{{
    {1, "kelvo_sphere"},
    {2, "dravo_sphere"},
    {3, "miro_sphere"},
    {4, "varn_sphere"},
    {13, "salvet"},
    {14, "curix"},
    {18, "stunmend"},
    {21, "hyper_salvet"},
    {22, "super_salvet"},
    {24, "rallen"},
    {86, "shunnet"},
}};

// One square icon per item row that decodes; never fails.
NamedWebp extract_item_icons(ByteView image);

}  // namespace varnok
