#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "io/bytes.hpp"

namespace varnok {

inline constexpr std::size_t wav_header_size = 44;

// RIFF/WAVE header of 16-bit mono PCM: data size truncated to 32 bits, RIFF size saturated.
std::array<std::uint8_t, wav_header_size> wav_header(std::uint64_t sample_count, std::uint16_t sample_rate);

// The header followed by the samples, signed 16-bit little-endian.
Bytes build_wav(std::span<const std::int16_t> samples, std::uint16_t sample_rate);

}  // namespace varnok
