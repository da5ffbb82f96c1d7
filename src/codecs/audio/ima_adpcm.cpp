/*
 * Turns an ADPCM payload into 16-bit samples: the header seeds an ImaState, and the nibbles pass
 * through step() in stream order, since each result depends on the state left by the one before.
 */
#include "codecs/audio/ima_adpcm.hpp"

#include <algorithm>

namespace varnok {
namespace {

constexpr std::size_t header_size = 4;

struct ImaState {
    int predictor;
    int index;

    std::int16_t step(unsigned nibble) {
        const int s = ima_step_table[static_cast<std::size_t>(index)];
        // Each part is truncated separately, so one multiplication would give other samples: s = 7
        // with nibble 7 gives 0 + 7 + 3 + 1 = 11.
        int diff = s >> 3;
        if (nibble & 4) diff += s;
        if (nibble & 2) diff += s >> 1;
        if (nibble & 1) diff += s >> 2;
        // The floor is -32767, one above the 16-bit minimum.
        predictor = (nibble & 8) ? std::max(predictor - diff, -32767) : std::min(predictor + diff, 32767);
        // Updated after the step is used; the clamp keeps the next table lookup in range.
        index = std::clamp(index + ima_index_table[nibble], 0, ima_max_step_index);
        return static_cast<std::int16_t>(predictor);
    }
};

}  // namespace

RomResult<std::vector<std::int16_t>> decode_ima_adpcm(ByteView payload) {
    if (payload.size() < header_size) {
        return fail(RomExtractorError::corrupt_container("SWAV-ADPCM", "ADPCM payload missing 4-byte predictor header"));
    }
    // A stored index above 88 is lowered here because step() uses it before its own clamp.
    ImaState state{static_cast<std::int16_t>(read_u16le(payload, 0)), std::min<int>(payload[2], ima_max_step_index)};
    const ByteView data = payload.subspan(header_size);

    std::vector<std::int16_t> samples(1 + 2 * data.size());
    samples[0] = static_cast<std::int16_t>(state.predictor);
    std::int16_t* out = samples.data() + 1;
    for (const std::uint8_t byte : data) {
        *out++ = state.step(byte & 0x0Fu);
        *out++ = state.step(byte >> 4);
    }
    return samples;
}

}  // namespace varnok
