#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codecs/audio/swav.hpp"
#include "codecs/audio/wav.hpp"
#include "containers/sound/swar.hpp"
#include "fixtures/byte_writer.hpp"
#include "fixtures/sdat_writer.hpp"

namespace varnok {
namespace {

using fixtures::build_swar;
using fixtures::build_swav_block;

// PCM8 wave that declares far more data than it holds, so it runs to whatever end the archive gives it.
Bytes open_ended_wave(std::vector<std::uint8_t> data) { return build_swav_block({0, 8000, 0, 0xFFFF}, data); }

std::vector<std::int16_t> pcm8_samples(std::vector<std::uint8_t> data) {
    std::vector<std::int16_t> out;
    for (const std::uint8_t b : data) out.push_back(static_cast<std::int16_t>(static_cast<std::int8_t>(b) * 256));
    return out;
}

TEST(ParseSwar, OneWaveRunsToEndOfArchive) {
    const Bytes waves[] = {open_ended_wave({1, 2, 3, 4})};
    Bytes archive = build_swar(waves);
    archive.insert(archive.end(), {5, 6});
    const auto wav = parse_swar(archive);
    ASSERT_TRUE(wav.has_value()) << rom_error_display(wav.error());
    EXPECT_EQ(*wav, build_wav(pcm8_samples({1, 2, 3, 4, 5, 6}), 8000));
}

TEST(ParseSwar, SeveralWavesStopAtSecondOffset) {
    const Bytes waves[] = {open_ended_wave({1, 2, 3, 4}), open_ended_wave({9, 9, 9, 9}), open_ended_wave({8})};
    const auto wav = parse_swar(build_swar(waves));
    ASSERT_TRUE(wav.has_value()) << rom_error_display(wav.error());
    EXPECT_EQ(*wav, build_wav(pcm8_samples({1, 2, 3, 4}), 8000));
}

TEST(ParseSwar, FirstWaveOfEveryEncoding) {
    const auto source = fixtures::synth_chirp(257, 16000, 400, 800, 7000);
    for (const auto encoding : {fixtures::SwavEncoding::pcm8, fixtures::SwavEncoding::pcm16, fixtures::SwavEncoding::ima_adpcm}) {
        const Bytes wave = fixtures::build_swav(encoding, 16000, source);
        const Bytes waves[] = {wave, fixtures::build_swav(fixtures::SwavEncoding::pcm16, 8000, source)};
        EXPECT_EQ(parse_swar(build_swar(waves)), decode_swav(wave)) << static_cast<int>(encoding);
    }
}

// Cut anywhere, an archive either still decodes (the first wave only needs its own bytes) or fails
// with a container error; under the address sanitiser this also shows that nothing is read past the cut.
TEST(ParseSwar, EveryTruncationDecodesOrFailsCleanly) {
    const auto source = fixtures::synth_chirp(40, 8000, 500, 900, 20000);
    for (const auto encoding : {fixtures::SwavEncoding::pcm8, fixtures::SwavEncoding::pcm16, fixtures::SwavEncoding::ima_adpcm}) {
        const Bytes waves[] = {fixtures::build_swav(encoding, 8000, source), fixtures::build_swav(encoding, 8000, source)};
        const Bytes archive = build_swar(waves);
        for (std::size_t size = 0; size <= archive.size(); ++size) {
            const auto cut = std::make_unique<std::uint8_t[]>(size);
            std::copy_n(archive.begin(), size, cut.get());
            const auto wav = parse_swar(ByteView(cut.get(), size));
            if (!wav) {
                ASSERT_EQ(wav.error().kind(), RomExtractorError::Kind::CorruptContainer) << size;
            }
        }
    }
}

// A 64-byte archive header by hand: magic, DATA, count, wave 0 offset, then `tail`.
Bytes swar_header(std::string_view magic, std::string_view data_magic, std::uint32_t count, std::uint32_t wave0,
                  std::vector<std::uint8_t> tail = {}) {
    fixtures::ByteWriter w;
    w.ascii(magic).zeros(12).ascii(data_magic).zeros(36).u32(count).u32(wave0).bytes(tail);
    return w.take();
}

struct SwarErrorCase {
    std::string name;
    friend void PrintTo(const SwarErrorCase& c, std::ostream* os) { *os << c.name; }
    Bytes archive;
    std::string container;
    std::string reason;
};

class ParseSwarErrors : public ::testing::TestWithParam<SwarErrorCase> {};

TEST_P(ParseSwarErrors, FailsWithReason) {
    const auto& c = GetParam();
    // An exact-size copy, so a read past the end shows under the address sanitiser.
    const auto archive = std::make_unique<std::uint8_t[]>(c.archive.size());
    std::copy(c.archive.begin(), c.archive.end(), archive.get());
    const auto wav = parse_swar(ByteView(archive.get(), c.archive.size()));
    ASSERT_FALSE(wav.has_value());
    EXPECT_EQ(wav.error(), RomExtractorError::corrupt_container(c.container, c.reason));
}

Bytes truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

const std::string bad_header = "invalid SWAR/DATA header";

INSTANTIATE_TEST_SUITE_P(
    Table, ParseSwarErrors,
    ::testing::Values(
        SwarErrorCase{"empty", Bytes{}, "SWAR", bad_header},
        SwarErrorCase{"63_bytes", truncated(swar_header("SWAR", "DATA", 1, 64, {0, 0, 0, 0}), 63), "SWAR", bad_header},
        SwarErrorCase{"wrong_file_magic", swar_header("SWAV", "DATA", 1, 64, Bytes(16, 0)), "SWAR", bad_header},
        SwarErrorCase{"wrong_block_magic", swar_header("SWAR", "DAT ", 1, 64, Bytes(16, 0)), "SWAR", bad_header},
        SwarErrorCase{"zero_waves", swar_header("SWAR", "DATA", 0, 64, Bytes(16, 0)), "SWAR", "SWAR contains zero SWAV entries"},
        SwarErrorCase{"wave0_at_end", swar_header("SWAR", "DATA", 1, 80, Bytes(16, 0)), "SWAR", "invalid SWAV0 offset 80..80"},
        SwarErrorCase{"wave0_far_out", swar_header("SWAR", "DATA", 1, 0xFFFFFFFF, Bytes(16, 0)), "SWAR",
                      "invalid SWAV0 offset 4294967295..80"},
        // Two waves, the second's offset (at 64) equal to the first's.
        SwarErrorCase{"wave1_not_after_wave0", swar_header("SWAR", "DATA", 2, 72, {72, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}),
                      "SWAR", "invalid SWAV0 offset 72..72"},
        SwarErrorCase{"wave1_before_wave0", swar_header("SWAR", "DATA", 2, 72, {68, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}),
                      "SWAR", "invalid SWAV0 offset 72..68"},
        // Two waves but no room for the second offset: the wave runs to the end and is too short a block.
        SwarErrorCase{"two_waves_in_66_bytes", swar_header("SWAR", "DATA", 2, 64, {0, 0}), "SWAV",
                      "SWAV block shorter than 12-byte SWAVInfo header"},
        SwarErrorCase{"wave_error_passes_through", swar_header("SWAR", "DATA", 1, 64, {7, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}),
                      "SWAV", "unsupported NDS SWAV waveType 7"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
