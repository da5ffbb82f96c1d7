/*
 * Feeds RGBA buffers to encode_webp and judges the result by independent means: the container
 * bytes are read by hand, and the picture is decoded again with libwebp and compared byte for
 * byte. test_pixels supplies repeatable input for the round-trip table and the thread test, while
 * the failure table passes buffers whose length or size must be refused and pins the error kind
 * and text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <webp/decode.h>

#include "codecs/pixel/webp.hpp"

namespace varnok {
namespace {

// Pixels of every kind the bake hands over: opaque colours, partial alpha, and colours hidden
// under alpha 0 that a careless encoder would flatten.
Bytes test_pixels(std::uint32_t width, std::uint32_t height, std::uint32_t seed, unsigned distinct_colours) {
    Bytes pixels(std::size_t{width} * height * 4);
    std::uint32_t state = seed * 747796405U + 2891336453U;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The state moves on only at every third pixel, so colours come in runs of three: pixels 0
        // to 2 share one, pixel 3 starts the next.
        if ((i / 4) % 3 == 0) state = state * 1664525U + 1013904223U;
        // The low eight bits are skipped because they repeat quickly in a generator modulo 2^32.
        // distinct_colours must not be 0.
        const std::uint32_t colour = (state >> 8) % distinct_colours;
        pixels[i] = static_cast<std::uint8_t>(colour * 37);
        pixels[i + 1] = static_cast<std::uint8_t>(colour * 91 + 5);
        pixels[i + 2] = static_cast<std::uint8_t>(colour >> 3);
        pixels[i + 3] = static_cast<std::uint8_t>(colour % 4 == 0 ? 0 : colour % 4 == 1 ? 128 : 255);
    }
    return pixels;
}

std::string fourcc(const Bytes& file, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(file.data() + at), 4);
}

// Each byte is widened before the shift, since a plain byte promotes to int and a value of 128 or
// more shifted by 24 would reach the sign bit.
std::uint32_t u32_at(const Bytes& file, std::size_t at) {
    return static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}

// Plain RIFF/WEBP holding exactly one VP8L chunk that fills the file: no VP8X, ICCP, EXIF or XMP.
void expect_plain_lossless_form(const Bytes& file) {
    ASSERT_GE(file.size(), 20U);
    EXPECT_EQ(fourcc(file, 0), "RIFF");
    // The RIFF size field counts what follows it, so the tag and the field itself, 8 bytes, are
    // left out.
    EXPECT_EQ(u32_at(file, 4), file.size() - 8);
    EXPECT_EQ(fourcc(file, 8), "WEBP");
    EXPECT_EQ(fourcc(file, 12), "VP8L");
    // Chunks are padded to an even length: a 5-byte payload ends at 25 and the file must be 26
    // bytes. The sum is 64-bit so that a huge size field cannot wrap round.
    const std::uint64_t chunk_end = 20 + std::uint64_t{u32_at(file, 16)};
    EXPECT_EQ(chunk_end + (chunk_end % 2), file.size());
}

struct RoundTripCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    unsigned distinct_colours;
};

class WebpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WebpRoundTrip, DecodesBackToEveryByte) {
    const auto& c = GetParam();
    const Bytes pixels = test_pixels(c.width, c.height, c.width ^ c.height, c.distinct_colours);
    auto file = encode_webp(pixels, c.width, c.height);
    ASSERT_TRUE(file.has_value()) << file.error().text();
    expect_plain_lossless_form(*file);

    int width = 0;
    int height = 0;
    std::uint8_t* decoded = WebPDecodeRGBA(file->data(), file->size(), &width, &height);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, static_cast<int>(c.width));
    EXPECT_EQ(height, static_cast<int>(c.height));
    const bool same = std::memcmp(decoded, pixels.data(), pixels.size()) == 0;
    WebPFree(decoded);
    EXPECT_TRUE(same) << "decoded pixels differ";
}

// 16383 is the largest side WebP can hold; the failure table tries 16384.
INSTANTIATE_TEST_SUITE_P(Table, WebpRoundTrip,
                         ::testing::Values(RoundTripCase{"OnePixel", 1, 1, 1}, RoundTripCase{"BattleSprite", 96, 96, 16},
                                           RoundTripCase{"FollowerStrip", 256, 32, 16},
                                           RoundTripCase{"Atlas", 256, 512, 200},
                                           RoundTripCase{"ManyColoursOddSize", 37, 19, 5000},
                                           RoundTripCase{"LargestWidth", 16383, 1, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebpEncode, ColoursUnderZeroAlphaSurvive) {
    Bytes pixels(4 * 4 * 4);
    // i runs from 0 to 60, so red climbs to 60 and blue falls to 195, all under alpha 0. libwebp
    // drops such colours in lossless files unless asked to keep them exactly.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(i);
        pixels[i + 1] = 200;
        pixels[i + 2] = static_cast<std::uint8_t>(255 - i);
        pixels[i + 3] = 0;
    }
    auto file = encode_webp(pixels, 4, 4);
    ASSERT_TRUE(file.has_value());
    int width = 0;
    int height = 0;
    std::uint8_t* decoded = WebPDecodeRGBA(file->data(), file->size(), &width, &height);
    ASSERT_NE(decoded, nullptr);
    const Bytes back(decoded, decoded + pixels.size());
    WebPFree(decoded);
    EXPECT_EQ(back, pixels);
}

TEST(WebpEncode, ConcurrentCallsGiveTheSameFilesAsSerialOnes) {
    std::vector<Bytes> inputs;
    std::vector<Bytes> serial;
    for (std::uint32_t i = 0; i < 8; ++i) {
        inputs.push_back(test_pixels(96, 96, i, 16));
        serial.push_back(encode_webp(inputs.back(), 96, 96).value());
    }
    // Sized beforehand so that each thread writes its own element and nothing is reallocated
    // meanwhile.
    std::vector<Bytes> parallel(inputs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // i is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, i] {
            for (int repeat = 0; repeat < 4; ++repeat) parallel[i] = encode_webp(inputs[i], 96, 96).value();
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(parallel, serial);
}

struct EncodeFailure {
    const char* name;
    std::size_t length;
    std::uint32_t width;
    std::uint32_t height;
    std::string text;
};

class WebpEncodeFailures : public ::testing::TestWithParam<EncodeFailure> {};

TEST_P(WebpEncodeFailures, FailWithTheExactText) {
    const auto& c = GetParam();
    const Bytes pixels(c.length, 0x7F);
    auto file = encode_webp(pixels, c.width, c.height);
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error().kind(), RomExtractorError::Kind::WebpEncode);
    EXPECT_EQ(file.error().text(), c.text);
}

constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// In 32-bit arithmetic 4 x 4294967295 x 4294967295 wraps to 4, the very length passed, so that row
// fails unless the product is computed and printed without wrapping. The last two buffers fit
// their sizes (0 and 65536 bytes), so the length check cannot be what refuses them.
INSTANTIATE_TEST_SUITE_P(
    Table, WebpEncodeFailures,
    ::testing::Values(
        EncodeFailure{"OneByteShort", 399, 10, 10, "RGBA buffer size mismatch: expected 400 for 10x10, got 399"},
        EncodeFailure{"OneByteLong", 401, 10, 10, "RGBA buffer size mismatch: expected 400 for 10x10, got 401"},
        EncodeFailure{"ProductBeyond64Bits", 4, kMax32, kMax32,
                      "RGBA buffer size mismatch: expected 73786976260478468100 for 4294967295x4294967295, got 4"},
        EncodeFailure{"ZeroSize", 0, 0, 0, "picture has invalid width/height"},
        EncodeFailure{"TooWide", 16384 * 4, 16384, 1, "picture has invalid width/height"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnok
