#pragma once

#include <cstdint>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

struct SequenceFrame {
    std::uint64_t sequenceIndex = 0;
    std::uint16_t frameCount = 0;
    bool operator==(const SequenceFrame&) const = default;
};

// Sequences of an NANR file (LZ-compressed or not): always the stored count, 0 frames beyond the data.
RomResult<std::vector<SequenceFrame>> parse_nanr(ByteView data);
// The same, for a buffer the caller hands over; it is released on return.
RomResult<std::vector<SequenceFrame>> parse_nanr_owned(Bytes data);

}  // namespace varnok
