/*
 * Checks that decode_swav turns a SWAV block into a complete WAV file or a precise error. Success
 * cases build a block from header fields and raw bytes, then compare the whole output with
 * build_wav, so header and samples are both covered. Error cases compare container and reason text
 * exactly. A last test feeds the fixture writer's three encodings back through the decoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/audio/swav.hpp"
#include "codecs/audio/wav.hpp"
#include "fixtures/sdat_writer.hpp"

namespace varnok {
namespace {

using fixtures::build_swav_block;
using fixtures::SwavFields;

// waveType values of the block header; the error table uses 3 and 255 as unsupported ones.
constexpr std::uint8_t pcm8 = 0, pcm16 = 1, adpcm = 2;

struct SwavCase {
    std::string name;
    friend void PrintTo(const SwavCase& c, std::ostream* os) { *os << c.name; }
    Bytes block;
    std::vector<std::int16_t> samples;
    std::uint16_t rate;
};

class DecodeSwav : public ::testing::TestWithParam<SwavCase> {};

TEST_P(DecodeSwav, GivesWavOfSamples) {
    const auto& c = GetParam();
    const auto wav = decode_swav(c.block);
    ASSERT_TRUE(wav.has_value()) << rom_error_display(wav.error());
    EXPECT_EQ(*wav, build_wav(c.samples, c.rate));
}

// The last two header fields are loop start and loop length in four-byte words, and the sample
// data spans their sum. For 1 + 1 words of PCM16 that is 8 bytes, so four samples come out and the
// fifth is ignored. A sum beyond the block stops at its end: 4 words declared over 6 bytes give 6
// PCM8 samples. A PCM8 byte becomes the high byte of a signed sample, 0x80 giving -32768.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeSwav,
    ::testing::Values(
        SwavCase{"pcm8_high_byte", build_swav_block({pcm8, 8000, 0, 1}, Bytes{0x00, 0x7F, 0x80, 0xFF}),
                 {0, 32512, -32768, -256}, 8000},
        SwavCase{"rate_0_is_10512", build_swav_block({pcm8, 0, 0, 1}, Bytes{1, 2, 3, 4}), {256, 512, 768, 1024}, 10512},
        SwavCase{"pcm16_odd_byte_ignored", build_swav_block({pcm16, 16000, 0, 2}, Bytes{1, 0, 0xFF, 0xFF, 0, 0x80, 9}),
                 {1, -1, -32768}, 16000},
        SwavCase{"declared_beyond_block_cut_at_end", build_swav_block({pcm8, 8000, 0, 4}, Bytes{1, 2, 3, 4, 5, 6}),
                 {256, 512, 768, 1024, 1280, 1536}, 8000},
        SwavCase{"declared_shorter_ignores_rest", build_swav_block({pcm8, 8000, 0, 1}, Bytes{1, 2, 3, 4, 5, 6, 7, 8}),
                 {256, 512, 768, 1024}, 8000},
        SwavCase{"loop_start_and_length_both_count", build_swav_block({pcm16, 8000, 1, 1}, Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0}),
                 {1, 2, 3, 4}, 8000},
        SwavCase{"largest_declared_lengths", build_swav_block({pcm8, 8000, 0xFFFF, 0xFFFFFFFF}, Bytes{0x10}), {4096}, 8000},
        SwavCase{"no_sample_data", build_swav_block({pcm16, 8000, 0, 0}, Bytes{1, 2, 3, 4}), {}, 8000},
        SwavCase{"adpcm_header_word_only", build_swav_block({adpcm, 22050, 1, 0}, Bytes{0x39, 0x30, 0, 0, 0x77, 0x77}),
                 {12345}, 22050},
        SwavCase{"adpcm_two_words", build_swav_block({adpcm, 8000, 1, 1}, Bytes{100, 0, 0, 0, 0x07, 0x0F, 0x00, 0x00, 0xAB}),
                 // +11 at step 7, +2 at 16, −25 at 14, then zero nibbles at steps 31, 28, 25, 23, 21; 0xAB is past the end
                 {100, 111, 113, 88, 91, 94, 97, 99, 101}, 8000}),
    [](const auto& info) { return info.param.name; });

struct SwavErrorCase {
    std::string name;
    friend void PrintTo(const SwavErrorCase& c, std::ostream* os) { *os << c.name; }
    Bytes block;
    std::string container;
    std::string reason;
};

class DecodeSwavErrors : public ::testing::TestWithParam<SwavErrorCase> {};

TEST_P(DecodeSwavErrors, FailsWithReason) {
    const auto& c = GetParam();
    const auto wav = decode_swav(c.block);
    ASSERT_FALSE(wav.has_value());
    // Compares the message text too, so rewording an error in the decoder means changing this
    // table.
    EXPECT_EQ(wav.error(), RomExtractorError::corrupt_container(c.container, c.reason));
}

// Zero declared words fail for ADPCM even with 16 bytes present, because its predictor header lies
// inside the declared data; the same lengths in PCM give an empty WAV.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeSwavErrors,
    ::testing::Values(
        SwavErrorCase{"empty", Bytes{}, "SWAV", "SWAV block shorter than 12-byte SWAVInfo header"},
        SwavErrorCase{"eleven_bytes", Bytes(11, 0), "SWAV", "SWAV block shorter than 12-byte SWAVInfo header"},
        SwavErrorCase{"adpcm_zero_words_with_bytes", build_swav_block({adpcm, 8000, 0, 0}, Bytes(16, 0x11)), "SWAV-ADPCM",
                      "ADPCM payload missing 4-byte predictor header"},
        SwavErrorCase{"adpcm_block_cut_inside_header", build_swav_block({adpcm, 8000, 1, 9}, Bytes{1, 2, 3}), "SWAV-ADPCM",
                      "ADPCM payload missing 4-byte predictor header"},
        SwavErrorCase{"type_3", build_swav_block({3, 8000, 0, 1}, Bytes(4, 0)), "SWAV", "unsupported NDS SWAV waveType 3"},
        SwavErrorCase{"type_255", build_swav_block({255, 8000, 0, 1}, Bytes(4, 0)), "SWAV",
                      "unsupported NDS SWAV waveType 255"}),
    [](const auto& info) { return info.param.name; });

// The writer's encodings decode back to their source: PCM exactly, IMA-ADPCM within its error.
TEST(DecodeSwav, WriterEncodingsRoundTrip) {
    const auto source = fixtures::synth_chirp(1001, 11025, 300, 900, 9000);
    const auto samples_of = [](const Bytes& wav) {
        std::vector<std::int16_t> out;
        for (std::size_t at = wav_header_size; at + 2 <= wav.size(); at += 2) out.push_back(static_cast<std::int16_t>(read_u16le(wav, at)));
        return out;
    };
    for (const auto encoding : {fixtures::SwavEncoding::pcm8, fixtures::SwavEncoding::pcm16, fixtures::SwavEncoding::ima_adpcm}) {
        const auto wav = decode_swav(fixtures::build_swav(encoding, 11025, source));
        ASSERT_TRUE(wav.has_value());
        // Offset 24 holds the sample rate in a WAV header.
        EXPECT_EQ(read_u32le(*wav, 24), 11025u);
        const auto decoded = samples_of(*wav);
        // Lengths count whole words and 1001 one-byte samples do not fill them, so padding may
        // follow the source.
        ASSERT_GE(decoded.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            // PCM8 keeps the high byte alone, and the shift rounds down: 300 becomes 256 and -1
            // becomes -256.
            const int expected = encoding == fixtures::SwavEncoding::pcm8 ? (source[i] >> 8) * 256 : source[i];
            const int tolerance = encoding == fixtures::SwavEncoding::ima_adpcm ? 400 : 0;
            ASSERT_LE(std::abs(decoded[i] - expected), tolerance) << static_cast<int>(encoding) << " sample " << i;
        }
    }
}

}  // namespace
}  // namespace varnok
