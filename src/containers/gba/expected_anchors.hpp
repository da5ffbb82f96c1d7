#pragma once

#include <string_view>

#include "containers/gba/tileset_table.hpp"

namespace varnok {

// Graphics anchors of clean images of the games that slots 1 and 2 are meant for
// (16 lowercase hexadecimal digits each). Strict verification accepts only these.
// Our clean images are the synthetic samples: these are the anchors of the default images of
// tests/native/fixtures/gba_image_writer (first tileset's palettes and attributes).
inline constexpr std::string_view kSlot1ExpectedAnchor = "9f9de68e8d4e4669";
inline constexpr std::string_view kSlot2ExpectedAnchor = "fac127341afdcb1b";

inline constexpr std::string_view expected_anchor(GbaLayout layout) {
    return layout == GbaLayout::Slot1 ? kSlot1ExpectedAnchor : kSlot2ExpectedAnchor;
}

}  // namespace varnok
