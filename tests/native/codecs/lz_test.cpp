/*
 * Checks the LZ10 and LZ11 decoders, and the compressors from the fixtures, against hand-written
 * byte streams and against each other. The decode tables feed literal streams to a decoder through
 * a function pointer, and expect_result compares either the output or the error. The token tables
 * go the other way and pin the exact bytes the compressors emit. Generated data then makes the
 * full trip through compressor and maybe_decompress, after which cut and altered streams test the
 * failure paths. The hand-written tables fix the format independently, since a round trip alone
 * would miss an error shared by both directions.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>

#include "codecs/lz/lz.hpp"
#include "fixtures/lz_encoder.hpp"

namespace varnok {
namespace {

// "10 03 00 00" -> bytes; 'x' stands for the byte 0x78 written as two hex digits by the caller.
Bytes hex(const std::string& text) {
    // Spaces are skipped one at a time and anything else is taken as a pair of digits, so "10 03"
    // gives two bytes. A pair that does not start with a hex digit makes std::stoi throw.
    Bytes out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

using Expected = std::variant<Bytes, std::string>;  // output, or the CORRUPT_COMPRESSION text

struct DecodeCase {
    std::string name;
    // A plain function pointer lets lz10_decompress, lz11_decompress and maybe_decompress share
    // one test body.
    RomResult<Bytes> (*decode)(ByteView);
    Bytes input;
    Expected expected;
};

// The alternative held by the variant decides whether success or failure is required. The ASSERT
// lines return from this helper before the value or the error is read from a result that does not
// hold it; they do not end the calling test.
void expect_result(const RomResult<Bytes>& got, const Expected& expected) {
    if (const auto* bytes = std::get_if<Bytes>(&expected)) {
        ASSERT_TRUE(got.has_value()) << got.error().text();
        EXPECT_EQ(*got, *bytes);
        return;
    }
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error(), RomExtractorError::corrupt_compression(std::get<std::string>(expected)));
}

class LzDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LzDecode, DecodesOrFailsWithItsText) { expect_result(GetParam().decode(GetParam().input), GetParam().expected); }

// Bytes 1 to 3 hold the output size, low byte first, and each flag byte describes eight items from
// its top bit down, a set bit meaning a reference. In "10 13 00 00 40 78 F0 00" the size is 0x13 =
// 19 and flag 0x40 makes the second item a reference. F0 00 has count nibble 15, plus 3 gives 18
// bytes, and displacement 0 plus 1 gives 1, so one literal and 18 copies make 19. In the
// overlapping case, 30 01 copies 6 bytes from 2 back, rereading bytes it has just written.
INSTANTIATE_TEST_SUITE_P(
    Lz10, LzDecode,
    ::testing::Values(
        DecodeCase{"EmptyOutput", lz10_decompress, hex("10 00 00 00"), Bytes{}},
        DecodeCase{"Literals", lz10_decompress, hex("10 03 00 00 00 61 62 63"), text("abc")},
        DecodeCase{"ZeroDisplacementMaxCountRepeatsOneByte", lz10_decompress, hex("10 13 00 00 40 78 F0 00"),
                   repeat('x', 19)},
        DecodeCase{"OverlappingCopyRepeatsFreshBytes", lz10_decompress, hex("10 08 00 00 20 61 62 30 01"),
                   text("abababab")},
        DecodeCase{"ReferenceCutToMissingBytesAndTrailingInputIgnored", lz10_decompress,
                   hex("10 05 00 00 40 78 F0 00 FF FF FF"), repeat('x', 5)},
        DecodeCase{"StopsInTheMiddleOfABlock", lz10_decompress, hex("10 01 00 00 00 61"), text("a")},
        DecodeCase{"SecondBlock", lz10_decompress, hex("10 09 00 00 00 61 61 61 61 61 61 61 61 80 00 00"),
                   repeat('a', 9)},
        DecodeCase{"EmptyInput", lz10_decompress, Bytes{}, "missing 0x10 LZ10 header byte"},
        DecodeCase{"ThreeByteInput", lz10_decompress, hex("10 00 00"), "missing 0x10 LZ10 header byte"},
        DecodeCase{"WrongType", lz10_decompress, hex("11 00 00 00"), "missing 0x10 LZ10 header byte"},
        DecodeCase{"NoFlagByte", lz10_decompress, hex("10 01 00 00"), "unexpected EOF reading LZ10 flag byte"},
        DecodeCase{"NoSecondFlagByte", lz10_decompress, hex("10 09 00 00 00 61 61 61 61 61 61 61 61"),
                   "unexpected EOF reading LZ10 flag byte"},
        DecodeCase{"NoLiteral", lz10_decompress, hex("10 02 00 00 00 61"), "unexpected EOF reading LZ10 literal"},
        DecodeCase{"HalfReference", lz10_decompress, hex("10 05 00 00 40 61 F0"),
                   "unexpected EOF reading LZ10 back-reference"},
        DecodeCase{"ReferenceFirst", lz10_decompress, hex("10 05 00 00 80 0F FF"),
                   "LZ10 displacement 4096 exceeds output length 0"},
        DecodeCase{"ReferenceBeforeStart", lz10_decompress, hex("10 05 00 00 40 61 00 01"),
                   "LZ10 displacement 2 exceeds output length 1"}),
    [](const auto& info) { return info.param.name; });

// The top nibble of an LZ11 token picks its form. Values 2 to 15 mean a two-byte token copying
// nibble + 1 bytes, so F0 00 copies 16. Zero means three bytes with an 8-bit count plus 17: 0F F0
// 00 copies 255 + 17 = 272. One means four bytes with a 16-bit count plus 273: 1F FF F0 00 copies
// 65535 + 273 = 65808. Each expected run is one longer because of the leading literal. A 24-bit
// size of zero announces a 32-bit size in the next four bytes.
INSTANTIATE_TEST_SUITE_P(
    Lz11, LzDecode,
    ::testing::Values(
        DecodeCase{"EmptyExtendedOutput", lz11_decompress, hex("11 00 00 00 00 00 00 00"), Bytes{}},
        DecodeCase{"ExtendedSize", lz11_decompress, hex("11 00 00 00 03 00 00 00 00 61 62 63"), text("abc")},
        DecodeCase{"ShortToken", lz11_decompress, hex("11 06 00 00 10 61 62 63 20 02"), text("abcabc")},
        DecodeCase{"ShortTokenLongest", lz11_decompress, hex("11 11 00 00 40 78 F0 00"), repeat('x', 17)},
        DecodeCase{"ModeZeroShortest", lz11_decompress, hex("11 12 00 00 40 78 00 00 00"), repeat('x', 18)},
        DecodeCase{"ModeZeroLongest", lz11_decompress, hex("11 11 01 00 40 78 0F F0 00"), repeat('x', 273)},
        DecodeCase{"ModeOneShortest", lz11_decompress, hex("11 12 01 00 40 78 10 00 00 00"), repeat('x', 274)},
        DecodeCase{"ModeOneLongest", lz11_decompress, hex("11 11 01 01 40 78 1F FF F0 00"), repeat('x', 65809)},
        DecodeCase{"ModeOneDisplacement", lz11_decompress, hex("11 13 01 00 20 61 62 10 00 00 01"),
                   [] {
                       // Two literals plus the shortest mode-1 copy of 273 bytes make 275. A
                       // displacement of 2 keeps the letters alternating, where a displacement of
                       // 1 would repeat only the 'b'.
                       Bytes b;
                       for (int i = 0; i < 275; ++i) b.push_back(i % 2 ? 'b' : 'a');
                       return b;
                   }()},
        DecodeCase{"ReferenceCutToMissingBytes", lz11_decompress, hex("11 05 00 00 40 78 1F FF F0 00 EE"),
                   repeat('x', 5)},
        DecodeCase{"EmptyInput", lz11_decompress, Bytes{}, "missing 0x11 LZ11 header byte"},
        DecodeCase{"ThreeByteInput", lz11_decompress, hex("11 00 00"), "missing 0x11 LZ11 header byte"},
        DecodeCase{"WrongType", lz11_decompress, hex("10 01 00 00 00 61"), "missing 0x11 LZ11 header byte"},
        DecodeCase{"SevenByteExtendedHeader", lz11_decompress, hex("11 00 00 00 00 00 00"),
                   "truncated LZ11 extended size header"},
        DecodeCase{"FourByteExtendedHeader", lz11_decompress, hex("11 00 00 00"), "truncated LZ11 extended size header"},
        DecodeCase{"ExtendedSizeOverLimit", lz11_decompress, hex("11 00 00 00 01 00 00 01"),
                   "LZ11 decompressed size 16777217 exceeds safety limit"},
        DecodeCase{"ExtendedSizeLargest", lz11_decompress, hex("11 00 00 00 FF FF FF FF"),
                   "LZ11 decompressed size 4294967295 exceeds safety limit"},
        DecodeCase{"NoFlagByte", lz11_decompress, hex("11 01 00 00"), "unexpected EOF reading LZ11 flag byte"},
        DecodeCase{"NoLiteral", lz11_decompress, hex("11 01 00 00 00"), "unexpected EOF reading LZ11 literal"},
        DecodeCase{"NoToken", lz11_decompress, hex("11 05 00 00 40 61"), "unexpected EOF reading LZ11 token"},
        DecodeCase{"HalfModeZero", lz11_decompress, hex("11 05 00 00 40 61 00 00"),
                   "unexpected EOF in LZ11 mode-0 token"},
        DecodeCase{"HalfModeOne", lz11_decompress, hex("11 05 00 00 40 61 10 00 00"),
                   "unexpected EOF in LZ11 mode-1 token"},
        DecodeCase{"HalfShort", lz11_decompress, hex("11 05 00 00 40 61 20"), "unexpected EOF in LZ11 short token"},
        DecodeCase{"ReferenceFirst", lz11_decompress, hex("11 05 00 00 80 20 00"),
                   "LZ11 displacement 1 exceeds output length 0"},
        DecodeCase{"ModeOneBeforeStart", lz11_decompress, hex("11 05 00 00 40 61 10 00 0F FF"),
                   "LZ11 displacement 4096 exceeds output length 1"}),
    [](const auto& info) { return info.param.name; });

// The first byte selects the decoder, and input shorter than four bytes or with another first byte
// comes back unchanged. "10 00 00" is therefore copied, while one more zero byte makes it a valid
// empty LZ10 stream. Once a decoder is chosen its error is returned, with no fallback to copying.
INSTANTIATE_TEST_SUITE_P(
    MaybeDecompress, LzDecode,
    ::testing::Values(DecodeCase{"Empty", maybe_decompress, Bytes{}, Bytes{}},
                      DecodeCase{"ThreeBytesCopied", maybe_decompress, hex("10 00 00"), hex("10 00 00")},
                      DecodeCase{"FourBytesRunLz10", maybe_decompress, hex("10 00 00 00"), Bytes{}},
                      DecodeCase{"Lz10", maybe_decompress, hex("10 03 00 00 00 61 62 63"), text("abc")},
                      DecodeCase{"Lz11", maybe_decompress, hex("11 03 00 00 00 61 62 63"), text("abc")},
                      DecodeCase{"Lz10ErrorPassesThrough", maybe_decompress, hex("10 01 00 00"),
                                 "unexpected EOF reading LZ10 flag byte"},
                      DecodeCase{"Lz11ErrorPassesThrough", maybe_decompress, hex("11 00 00 00"),
                                 "truncated LZ11 extended size header"},
                      DecodeCase{"NitroMagicCopied", maybe_decompress, text("RGCN\x10\x11"), text("RGCN\x10\x11")},
                      DecodeCase{"OtherCopied", maybe_decompress, hex("12 00 00 00 00"), hex("12 00 00 00 00")}),
    [](const auto& info) { return info.param.name; });

// An extended LZ11 stream of `size` zero bytes: one literal, then longest mode-1 references.
Bytes lz11_zero_run(std::uint32_t size) {
    Bytes out = hex("11 00 00 00");
    // The 24-bit size field above stays zero, so the real size follows as four bytes, low byte
    // first.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(size >> shift));
    // Flag 0x7F marks one literal followed by seven references; the literal is the zero that they
    // all repeat.
    out.insert(out.end(), {0x7F, 0x00});
    int items = 1;
    // The counter is 64 bits wide so that adding 65808 cannot wrap for sizes near the 32-bit
    // maximum. The last reference may run past the size, which relies on the decoder cutting it.
    for (std::uint64_t done = 1; done < size; done += 65808, ++items) {
        // Items are counted from the literal, so after every eighth one a new flag byte must come
        // before the next token. 0xFF marks eight references, and its unused bits do no harm once
        // the output is full.
        if (items % 8 == 0) out.push_back(0xFF);
        out.insert(out.end(), {0x1F, 0xFF, 0xF0, 0x00});
    }
    return out;
}

// For 16777216 bytes the stream holds 255 references: 254 of them and the literal give 16715233
// bytes, and the last is cut to 61983. Together with the ExtendedSizeOverLimit case, one byte
// higher, this pins both sides of the limit.
TEST(Lz11Decompress, AcceptsTheSixteenMebibyteLimitExactly) {
    const auto got = lz11_decompress(lz11_zero_run(16 * 1024 * 1024));
    ASSERT_TRUE(got.has_value()) << got.error().text();
    EXPECT_EQ(got->size(), 16u * 1024 * 1024);
    EXPECT_EQ(std::count(got->begin(), got->end(), 0), static_cast<std::ptrdiff_t>(got->size()));
}

// The compressor's token choice, seen on runs of one byte (a literal, then distance-1 references).
struct TokenCase {
    std::string name;
    Bytes (*compress)(ByteView);
    std::size_t run;
    Bytes expected;
};

class LzCompressTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LzCompressTokens, UsesTheLongestTokenForm) {
    const auto& c = GetParam();
    // The runs consist of zero bytes, so the literal after the flag byte in the expected streams
    // is 00.
    EXPECT_EQ(c.compress(repeat(0, c.run)), c.expected);
}

// The extended-header choice is fixed in these wrappers because the test parameters are pointers
// to functions taking a ByteView alone.
Bytes lz11_default(ByteView input) { return fixtures::lz11_compress(input); }
Bytes lz11_extended(ByteView input) { return fixtures::lz11_compress(input, true); }

// The run lengths sit at the edges between token forms: 17 is a literal plus the longest short
// token, and 18 needs mode zero. For LZ10, a run of 20 leaves one byte after the 18-byte
// reference, too few for the 3-byte minimum, so it becomes a literal. Empty LZ11 input needs the
// eight-byte header because a zero 24-bit size already means that an extended size follows.
INSTANTIATE_TEST_SUITE_P(
    Runs, LzCompressTokens,
    ::testing::Values(TokenCase{"Lz10Longest", fixtures::lz10_compress, 19, hex("10 13 00 00 40 00 F0 00")},
                      TokenCase{"Lz10TailLiteral", fixtures::lz10_compress, 20, hex("10 14 00 00 40 00 F0 00 00")},
                      TokenCase{"Lz10Empty", fixtures::lz10_compress, 0, hex("10 00 00 00")},
                      TokenCase{"Lz11Short", lz11_default, 17, hex("11 11 00 00 40 00 F0 00")},
                      TokenCase{"Lz11ModeZero", lz11_default, 18, hex("11 12 00 00 40 00 00 00 00")},
                      TokenCase{"Lz11ModeZeroLongest", lz11_default, 273, hex("11 11 01 00 40 00 0F F0 00")},
                      TokenCase{"Lz11ModeOne", lz11_default, 274, hex("11 12 01 00 40 00 10 00 00 00")},
                      TokenCase{"Lz11ModeOneLongest", lz11_default, 65809, hex("11 11 01 01 40 00 1F FF F0 00")},
                      TokenCase{"Lz11EmptyIsExtended", lz11_default, 0, hex("11 00 00 00 00 00 00 00")},
                      TokenCase{"Lz11ExtendedOnRequest", lz11_extended, 17,
                                hex("11 00 00 00 11 00 00 00 40 00 F0 00")}),
    [](const auto& info) { return info.param.name; });

// Random data of several sizes and kinds through both compressors and back.
enum class Kind { Noise, Text, Runs };

// The generator is seeded by the caller, so a failing case can be repeated with the same build.
Bytes sample(Kind kind, std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(size);
    const std::string words[] = {"varn ", "tile ", "sprite ", "palette ", "cell ", "\x00\x01\x02", "0000"};
    while (out.size() < size) {
        switch (kind) {
            case Kind::Noise: out.push_back(static_cast<std::uint8_t>(rng())); break;
            case Kind::Text: {
                const auto& w = words[rng() % std::size(words)];
                out.insert(out.end(), w.begin(), w.end());
                if (rng() % 16 == 0) out.push_back(static_cast<std::uint8_t>(rng()));
                break;
            }
            // Runs reach 70000 bytes, beyond the 65808 that one mode-1 token can cover, and use
            // just three byte values so that neighbouring runs can merge.
            case Kind::Runs: out.insert(out.end(), 1 + rng() % 70000, static_cast<std::uint8_t>(rng() % 3)); break;
        }
    }
    // Words and runs are appended whole and can overshoot, so the excess is cut to give exactly
    // the requested size.
    out.resize(size);
    return out;
}

struct RoundTripCase {
    Kind kind;
    std::size_t size;
};

class LzRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LzRoundTrip, DecodesWhatTheCompressorsWrote) {
    const auto [kind, size] = GetParam();
    // Mixing size and kind into the seed gives the cases different data: Text at size 5 uses 5 * 7
    // + 1 = 36.
    const Bytes input = sample(kind, size, static_cast<std::uint32_t>(size * 7 + static_cast<int>(kind)));
    const Bytes lz10 = fixtures::lz10_compress(input);
    const Bytes lz11 = fixtures::lz11_compress(input);
    const Bytes lz11x = fixtures::lz11_compress(input, true);
    for (const Bytes* stream : {&lz10, &lz11, &lz11x}) {
        // Decoding goes through maybe_decompress so that the type byte each compressor writes is
        // checked too.
        const auto back = maybe_decompress(*stream);
        ASSERT_TRUE(back.has_value()) << back.error().text();
        EXPECT_EQ(*back, input);
    }
    // Noise has almost no repeats to exploit, and in short inputs the header and flag bytes weigh
    // too much, so neither is held to the half-size bound.
    if (kind != Kind::Noise && size >= 4096) {
        EXPECT_LT(lz10.size(), input.size() / 2);
        EXPECT_LT(lz11.size(), input.size() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LzRoundTrip,
    ::testing::Values(RoundTripCase{Kind::Noise, 1}, RoundTripCase{Kind::Noise, 2}, RoundTripCase{Kind::Noise, 3},
                      RoundTripCase{Kind::Text, 5}, RoundTripCase{Kind::Text, 17}, RoundTripCase{Kind::Noise, 4096},
                      RoundTripCase{Kind::Text, 4097}, RoundTripCase{Kind::Runs, 4097},
                      RoundTripCase{Kind::Noise, 65537}, RoundTripCase{Kind::Text, 65537},
                      RoundTripCase{Kind::Runs, 300001}, RoundTripCase{Kind::Text, 1 << 20}));

// Every strict prefix of a stream lacks bytes the output needs; random damage must fail or decode
// without reading outside the input (run under the address sanitizer to see the latter).
class LzDamagedStreams : public ::testing::TestWithParam<Bytes (*)(ByteView)> {};

TEST_P(LzDamagedStreams, FailCleanly) {
    const Bytes input = sample(Kind::Text, 3000, 11);
    const Bytes stream = GetParam()(input);
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        const auto got = maybe_decompress(ByteView(stream).first(cut));
        // Prefixes of up to three bytes are copied through as a success, so failure is required
        // only from four bytes on.
        if (cut > 3) {
            ASSERT_FALSE(got.has_value()) << cut;
            EXPECT_EQ(got.error().kind(), RomExtractorError::Kind::CorruptCompression);
        }
    }
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = stream;
        // Damage starts at offset 8 to leave even an extended header intact, so the declared size
        // survives. XOR with 1 to 255 changes the chosen byte every time, although two hits on the
        // same byte can cancel out.
        for (int flips = 0; flips < 4; ++flips) damaged[8 + rng() % (damaged.size() - 8)] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        const auto got = maybe_decompress(damaged);
        if (got) {
            // Altered data may still decode to wrong bytes, but a success must produce the size in
            // the untouched header.
            EXPECT_EQ(got->size(), input.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, LzDamagedStreams, ::testing::Values(fixtures::lz10_compress, lz11_default, lz11_extended));

// 1 << 24 is one more than a 24-bit field can hold, so the compressor must switch headers without
// being asked. It also equals the decoder's limit, which lets the stream be decoded again.
TEST(Lz11Compress, WritesTheExtendedHeaderFromSixteenMebibytes) {
    const Bytes input = sample(Kind::Runs, 1 << 24, 5);
    const Bytes stream = fixtures::lz11_compress(input);
    ASSERT_GE(stream.size(), 8u);
    // The last four bytes are 0x01000000, low byte first. The size check above keeps begin() + 8
    // inside the stream.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), hex("11 00 00 00 00 00 00 01"));
    const auto back = lz11_decompress(stream);
    ASSERT_TRUE(back.has_value()) << back.error().text();
    EXPECT_EQ(*back, input);
}

}  // namespace
}  // namespace varnok
