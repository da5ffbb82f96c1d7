#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// The standard IMA ADPCM quantiser step sizes, index 0 to 88.
inline constexpr std::array<std::int16_t, 89> ima_step_table = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Step-index adjustment per nibble; the sign bit (bit 3) does not change it.
inline constexpr std::array<std::int8_t, 16> ima_index_table = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                                -1, -1, -1, -1, 2, 4, 6, 8};

inline constexpr int ima_max_step_index = 88;

// `payload`: signed 16-bit predictor, step index, one unread byte, then two nibbles per byte
// (low first). The predictor is the first sample, so m data bytes give 1 + 2m samples.
RomResult<std::vector<std::int16_t>> decode_ima_adpcm(ByteView payload);

}  // namespace varnok
