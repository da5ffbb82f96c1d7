/*
 * Converts one SWAV block to a WAV file. The info header gives the encoding, the rate and the
 * length of the data; the matching decoder turns that data into 16-bit samples, and build_wav
 * wraps them. Loop positions serve only to work out the length and are not carried into the
 * result.
 */
#include "codecs/audio/swav.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "codecs/audio/ima_adpcm.hpp"
#include "codecs/audio/wav.hpp"

namespace varnok {
namespace {

constexpr std::size_t info_size = 12;
constexpr std::uint16_t default_sample_rate = 10512;

enum WaveType : std::uint8_t { pcm8 = 0, pcm16 = 1, ima_adpcm = 2 };

// Scaling to 16 bits keeps the sign: 0x80 becomes -32768 and 0xFF becomes -256.
std::vector<std::int16_t> decode_pcm8(ByteView data) {
    std::vector<std::int16_t> samples;
    samples.reserve(data.size());
    // The signed byte becomes the high byte.
    for (const std::uint8_t b : data) samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(b << 8)));
    return samples;
}

std::vector<std::int16_t> decode_pcm16(ByteView data) {
    std::vector<std::int16_t> samples;
    samples.reserve(data.size() / 2);
    // The bound leaves out a trailing odd byte instead of reading past the end.
    for (std::size_t at = 0; at + 2 <= data.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(read_u16le(data, at)));
    }
    return samples;
}

}  // namespace

RomResult<Bytes> decode_swav(ByteView block) {
    if (block.size() < info_size) {
        return fail(RomExtractorError::corrupt_container("SWAV", "SWAV block shorter than 12-byte SWAVInfo header"));
    }
    const std::uint8_t wave_type = block[0];
    const std::uint16_t stored_rate = read_u16le(block, 2);
    const std::uint16_t rate = stored_rate == 0 ? default_sample_rate : stored_rate;
    // Loop start plus loop length, in words, is the stored data length; it cannot wrap in 64 bits.
    const std::uint64_t declared_words = std::uint64_t{read_u16le(block, 6)} + read_u32le(block, 8);
    // A loop start of 2 and a length of 3 make 5 words, so the data ends at 5 * 4 + 12 = 32 and
    // later bytes are ignored. A block shorter than declared is decoded as far as it goes. The end
    // is never below 12, so the subtraction below cannot wrap.
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), declared_words * 4 + info_size));
    const ByteView data = block.subspan(info_size, end - info_size);

    switch (wave_type) {
        case pcm8: return build_wav(decode_pcm8(data), rate);
        case pcm16: return build_wav(decode_pcm16(data), rate);
        case ima_adpcm: {
            auto samples = decode_ima_adpcm(data);
            // Of the three decoders only this one can fail, when fewer than 4 data bytes remain;
            // the PCM cases turn empty data into a WAV without samples.
            if (!samples) return fail(std::move(samples.error()));
            return build_wav(*samples, rate);
        }
        default:
            return fail(RomExtractorError::corrupt_container("SWAV", fmt::format("unsupported NDS SWAV waveType {}", unsigned{wave_type})));
    }
}

}  // namespace varnok
