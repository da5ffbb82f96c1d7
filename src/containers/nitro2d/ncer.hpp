#pragma once

#include <cstdint>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// One hardware object of a cell.
struct OamPart {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t width = 0;   // pixels
    std::uint8_t height = 0;  // pixels
    std::uint16_t tileOffset = 0;
    bool hFlip = false;
    bool vFlip = false;
    bool operator==(const OamPart&) const = default;
};

struct OamCell {
    std::uint64_t cellIndex = 0;
    std::vector<OamPart> parts;  // in stored order
    bool operator==(const OamCell&) const = default;
};

// Cells of an NCER file (LZ-compressed or not); short tables are cut, never refused.
RomResult<std::vector<OamCell>> parse_ncer(ByteView data);
// The same, for a buffer the caller hands over; it is released on return.
RomResult<std::vector<OamCell>> parse_ncer_owned(Bytes data);

}  // namespace varnok
