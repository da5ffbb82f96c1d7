/*
 * Checks the IMA-ADPCM decoder from three sides: samples worked out by hand, the shape of the step
 * and index tables, and round trips through the fixture encoder. The hand cases pin exact
 * arithmetic, clamping and nibble order. The round trips lose precision in the codec, so they
 * bound the error instead of asking for equal samples. Both tables of cases use the name field as
 * the test name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/audio/ima_adpcm.hpp"
#include "fixtures/byte_writer.hpp"
#include "fixtures/ima_adpcm_encoder.hpp"
#include "fixtures/sdat_writer.hpp"

namespace varnok {
namespace {

using fixtures::ByteWriter;

// The 0xEE is the header's fourth byte; no expected sample depends on it.
Bytes payload(std::int16_t predictor, std::uint8_t index, std::vector<std::uint8_t> data) {
    ByteWriter w;
    w.u16(static_cast<std::uint16_t>(predictor)).u8(index).u8(0xEE).bytes(data);
    return w.take();
}

struct DecodeCase {
    // Becomes part of the GoogleTest name, so it must be unique in its table and use letters,
    // digits and underscores.
    std::string name;
    Bytes payload;
    std::vector<std::int16_t> samples;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class ImaAdpcmDecode : public ::testing::TestWithParam<DecodeCase> {};

// The payload (100, 0, {0x07}) traces like this: nibble 7 at step 7 adds 0 + 1 + 3 + 7 = 11,
// giving 111, and moves the index to 8; the high nibble 0 at step 16 then adds 16 / 8 = 2, giving
// 113.
TEST_P(ImaAdpcmDecode, HandComputedSamples) {
    const auto& c = GetParam();
    const auto samples = decode_ima_adpcm(c.payload);
    ASSERT_TRUE(samples.has_value());
    EXPECT_EQ(*samples, c.samples);
}

// Steps used below: index 0 → 7, 2 → 9, 8 → 16, 87 → 29794, 88 → 32767.
INSTANTIATE_TEST_SUITE_P(
    Table, ImaAdpcmDecode,
    ::testing::Values(
        DecodeCase{"header_only_is_one_sample", payload(-1234, 0, {}), {-1234}},
        DecodeCase{"nibble_7_adds_11_at_step_7", payload(100, 0, {0x07}), {100, 111, 113}},
        DecodeCase{"nibble_15_subtracts_11_at_step_7", payload(100, 0, {0x0F}), {100, 89, 91}},
        DecodeCase{"low_nibble_first", payload(100, 0, {0x70}), {100, 100, 111}},
        DecodeCase{"index_stays_at_0", payload(0, 0, {0x11, 0x11}), {0, 1, 2, 3, 4}},
        DecodeCase{"index_rises_with_large_nibbles", payload(0, 0, {0x44}), {0, 7, 17}},
        DecodeCase{"single_bits", payload(0, 0, {0x21}), {0, 1, 4}},
        DecodeCase{"index_100_starts_at_88", payload(0, 100, {0x00}), {0, 4095, 7819}},
        DecodeCase{"index_89_starts_at_88", payload(0, 89, {0x00}), {0, 4095, 7819}},
        DecodeCase{"index_88", payload(0, 88, {0x00}), {0, 4095, 7819}},
        DecodeCase{"index_clamped_at_88", payload(0, 88, {0x44, 0x88}), {0, 32767, 32767, 28672, 24948}},
        DecodeCase{"floor_is_minus_32767", payload(-32760, 88, {0xFF, 0xFF}), {-32760, -32767, -32767, -32767, -32767}},
        DecodeCase{"header_minus_32768_kept_then_floor", payload(-32768, 0, {0x08}), {-32768, -32767, -32767}},
        DecodeCase{"ceiling_is_32767", payload(32760, 88, {0x77}), {32760, 32767, 32767}}),
    [](const auto& info) { return info.param.name; });

TEST(ImaAdpcmDecode, PayloadShorterThanHeaderFails) {
    for (std::size_t size = 0; size < 4; ++size) {
        const Bytes short_payload(size, 0);
        const auto samples = decode_ima_adpcm(short_payload);
        ASSERT_FALSE(samples.has_value()) << size;
        EXPECT_EQ(samples.error(),
                  RomExtractorError::corrupt_container("SWAV-ADPCM", "ADPCM payload missing 4-byte predictor header"));
    }
}

// Four header bytes carry one sample and 1000 data bytes carry two each: 1 + 2000.
TEST(ImaAdpcmDecode, SampleCountIsOnePlusTwicePayload) {
    const Bytes data(4 + 1000, 0x5A);
    EXPECT_EQ(decode_ima_adpcm(data)->size(), 2001u);
}

TEST(ImaAdpcmTables, StandardShape) {
    EXPECT_EQ(ima_step_table.front(), 7);
    EXPECT_EQ(ima_step_table.back(), 32767);
    EXPECT_TRUE(std::is_sorted(ima_step_table.begin(), ima_step_table.end()));
    // Sorted with no equal neighbours means strictly rising.
    EXPECT_EQ(std::adjacent_find(ima_step_table.begin(), ima_step_table.end()), ima_step_table.end());
    // Roughly 10 % per step once past the small integers.
    for (std::size_t i = 20; i + 1 < ima_step_table.size(); ++i) {
        const double ratio = static_cast<double>(ima_step_table[i + 1]) / ima_step_table[i];
        EXPECT_GT(ratio, 1.08) << i;
        EXPECT_LT(ratio, 1.12) << i;
    }
    // Bit 3 of a nibble is the sign and must not alter the index change.
    for (unsigned v = 0; v < 16; ++v) EXPECT_EQ(ima_index_table[v], ima_index_table[v & 7]);
}

struct RoundTripCase {
    std::string name;
    std::vector<std::int16_t> source;
    double min_snr_db;
    int max_error;  // after the first 64 samples, once the step size has adapted
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class ImaAdpcmRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ImaAdpcmRoundTrip, DecodesEncoderOutputWithinCodecError) {
    const auto& c = GetParam();
    const auto decoded = decode_ima_adpcm(fixtures::ima_adpcm_encode(c.source));
    ASSERT_TRUE(decoded.has_value());
    // The predictor carries the first sample; the rest come in pairs, one padding nibble when odd.
    ASSERT_EQ(decoded->size(), 1 + 2 * (c.source.size() / 2));
    EXPECT_EQ(decoded->front(), c.source.front());

    double signal = 0, noise = 0;
    int worst = 0;
    // Runs over the source length: an even count decodes to one sample more, 4000 to 4001, and
    // that padding is left out.
    for (std::size_t i = 0; i < c.source.size(); ++i) {
        const int error = std::abs(int{(*decoded)[i]} - c.source[i]);
        signal += static_cast<double>(c.source[i]) * c.source[i];
        noise += static_cast<double>(error) * error;
        // Early samples are kept out of the peak error but still count towards the noise sum.
        if (i >= 64) worst = std::max(worst, error);
    }
    EXPECT_LE(worst, c.max_error);
    // An all-zero source has no ratio to measure. Counting noise as at least 1 avoids dividing by
    // zero when decoding is exact.
    if (signal > 0) {
        EXPECT_GE(10 * std::log10(signal / std::max(noise, 1.0)), c.min_snr_db);
    }
}

// Holds each level for period / 2 samples, so period must be at least 2. With 100, samples 0 to 49
// are high and 50 to 99 are -high.
std::vector<std::int16_t> square(std::size_t count, std::int16_t high, std::size_t period) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = (i / (period / 2)) % 2 ? static_cast<std::int16_t>(-high) : high;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImaAdpcmRoundTrip,
    ::testing::Values(
        RoundTripCase{"quiet_low_tone", fixtures::synth_chirp(4000, 11025, 200, 200, 800), 35, 30},
        RoundTripCase{"loud_rising_chirp", fixtures::synth_chirp(8001, 22050, 100, 2000, 30000), 30, 1200},
        RoundTripCase{"steep_falling_chirp", fixtures::synth_chirp(5000, 16000, 1500, 300, 12000), 22, 1600},
        RoundTripCase{"silence_from_an_offset", std::vector<std::int16_t>(300, -5000), 60, 2}),
    [](const auto& info) { return info.param.name; });

// The decoder clamps at -32767 rather than -32768, so the full-scale wave must reach both ends
// exactly and go no lower.
TEST(ImaAdpcmRoundTrip, FullScaleSquareStaysWithinTheFloor) {
    const auto decoded = decode_ima_adpcm(fixtures::ima_adpcm_encode(square(2000, 32767, 100)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*std::min_element(decoded->begin(), decoded->end()), -32767);
    EXPECT_EQ(*std::max_element(decoded->begin(), decoded->end()), 32767);
}

}  // namespace
}  // namespace varnok
