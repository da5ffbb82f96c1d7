/*
 * Writes 16-bit mono PCM as a WAV file in memory. build_wav allocates the whole file at once,
 * places the fixed 44-byte header from wav_header at the front and appends the samples. Both go
 * through the same little-endian writers, so the output does not depend on the host's byte order.
 */
#include "codecs/audio/wav.hpp"

#include <algorithm>
#include <cstring>

namespace varnok {
namespace {

void put_u16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put_u32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, wav_header_size> wav_header(std::uint64_t sample_count, std::uint16_t sample_rate) {
    constexpr std::uint64_t riff_max = 0xFFFFFFFFu;
    // Twice the count cannot wrap for any count a buffer can hold; saturate the RIFF size regardless.
    const std::uint64_t data_bytes = sample_count * 2;
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36: 1000 samples give 2000
    // data bytes and a RIFF size of 2036.
    const std::uint64_t riff_size = data_bytes > riff_max - 36 ? riff_max : data_bytes + 36;

    std::array<std::uint8_t, wav_header_size> h{};
    std::memcpy(h.data(), "RIFF", 4);
    put_u32(h.data() + 4, static_cast<std::uint32_t>(riff_size));
    std::memcpy(h.data() + 8, "WAVE", 4);
    std::memcpy(h.data() + 12, "fmt ", 4);
    // The format chunk has 16 bytes: format 1 (PCM), one channel, sample rate, bytes per second,
    // bytes per frame and bits per sample. Changing the channel count or sample width means
    // changing the derived fields too.
    put_u32(h.data() + 16, 16);
    put_u16(h.data() + 20, 1);
    put_u16(h.data() + 22, 1);
    put_u32(h.data() + 24, sample_rate);
    put_u32(h.data() + 28, static_cast<std::uint32_t>(sample_rate) * 2);
    put_u16(h.data() + 32, 2);
    put_u16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    put_u32(h.data() + 40, static_cast<std::uint32_t>(data_bytes));
    return h;
}

Bytes build_wav(std::span<const std::int16_t> samples, std::uint16_t sample_rate) {
    Bytes out(wav_header_size + samples.size() * 2);
    const auto header = wav_header(samples.size(), sample_rate);
    std::copy(header.begin(), header.end(), out.begin());
    std::uint8_t* at = out.data() + wav_header_size;
    for (const std::int16_t s : samples) {
        // The cast keeps the bit pattern, so -1 is stored as FF FF.
        put_u16(at, static_cast<std::uint16_t>(s));
        at += 2;
    }
    return out;
}

}  // namespace varnok
