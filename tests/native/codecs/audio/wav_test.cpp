/*
 * Checks the WAV writer at three levels: whole files against bytes assembled by hand, header sizes
 * near the 32-bit limit, and files read back by other programs. The limit cases call wav_header
 * with a count, so no gigabytes of samples are needed. The read-back writes a file to a temporary
 * folder, runs a shell command on it and parses the printed text; a reader that is not installed
 * is skipped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/audio/wav.hpp"
#include "fixtures/byte_writer.hpp"

namespace varnok {
namespace {

using fixtures::ByteWriter;

// Takes the sizes and rates as given instead of deriving them, so a case can state wrapped or
// saturated values. The fixed fields say PCM, one channel, two bytes a frame, 16 bits.
Bytes hand_header(std::uint32_t riff, std::uint32_t rate, std::uint32_t byte_rate, std::uint32_t data) {
    ByteWriter w;
    w.ascii("RIFF").u32(riff).ascii("WAVE").ascii("fmt ").u32(16).u16(1).u16(1).u32(rate).u32(byte_rate).u16(2).u16(16);
    w.ascii("data").u32(data);
    return w.take();
}

TEST(BuildWav, WritesHeaderAndLittleEndianSamples) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 0x1234};
    // The RIFF size leaves out the file's first 8 bytes: 36 remaining header bytes plus 12 of
    // samples.
    Bytes expected = hand_header(36 + 12, 22050, 44100, 12);
    for (const std::uint8_t b : {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12}) expected.push_back(b);
    EXPECT_EQ(build_wav(samples, 22050), expected);
}

TEST(BuildWav, EmptySampleListIsHeaderOnly) { EXPECT_EQ(build_wav({}, 8000), hand_header(36, 8000, 16000, 0)); }

TEST(BuildWav, ThousandSamplesSizes) {
    const std::vector<std::int16_t> samples(1000, 7);
    const Bytes wav = build_wav(samples, 10512);
    ASSERT_EQ(wav.size(), 2044u);
    EXPECT_EQ(read_u32le(wav, 4), 2036u);
    EXPECT_EQ(read_u32le(wav, 40), 2000u);
}

struct HeaderCase {
    std::uint64_t sample_count;
    std::uint16_t rate;
    std::uint32_t riff;
    std::uint32_t data;
};

class WavHeaderSizes : public ::testing::TestWithParam<HeaderCase> {};

// The data size is the low 32 bits of twice the count, while the RIFF size comes from the full
// value and stops at 0xFFFFFFFF. For 0x80000003 samples the data field wraps to 6 yet RIFF stays
// at its maximum.
TEST_P(WavHeaderSizes, DataTruncatedRiffSaturated) {
    const auto& c = GetParam();
    const auto header = wav_header(c.sample_count, c.rate);
    EXPECT_EQ(Bytes(header.begin(), header.end()), hand_header(c.riff, c.rate, c.rate * 2u, c.data));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WavHeaderSizes,
    ::testing::Values(HeaderCase{0, 65535, 36, 0},                                // byte rate 131070 needs 32 bits
                      HeaderCase{1, 1, 38, 2},
                      HeaderCase{0x7FFFFFED, 10512, 0xFFFFFFFE, 0xFFFFFFDA},       // largest RIFF size that fits
                      HeaderCase{0x7FFFFFEE, 10512, 0xFFFFFFFF, 0xFFFFFFDC},       // first whose RIFF size overflows
                      HeaderCase{0x7FFFFFFF, 10512, 0xFFFFFFFF, 0xFFFFFFFE},
                      HeaderCase{0x80000000, 10512, 0xFFFFFFFF, 0},                // data size wraps to 0
                      HeaderCase{0x80000003, 10512, 0xFFFFFFFF, 6}));

// Runs a shell command and returns its standard output, or nothing when it could not run.
std::optional<std::string> run(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose also waits for the command; a non-zero status discards what was read.
    if (::pclose(pipe) != 0) return std::nullopt;
    return out;
}

bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

struct ExternalReader {
    std::string name;
    friend void PrintTo(const ExternalReader& c, std::ostream* os) { *os << c.name; }
    std::string tool;
    // Prints "channels bits rate frames" on one line, then the samples, one a line.
    std::string command(const std::filesystem::path& wav, const std::filesystem::path& dir) const {
        if (tool == "python3") {
            // The script goes into dir, which must exist by now, and the temporary stream closes
            // it before the command runs.
            const auto script = dir / "read_wav.py";
            std::ofstream(script) << "import sys, wave, struct\n"
                                     "w = wave.open(sys.argv[1], 'rb')\n"
                                     "n = w.getnframes()\n"
                                     "print(w.getnchannels(), w.getsampwidth() * 8, w.getframerate(), n)\n"
                                     "for s in struct.unpack('<%dh' % n, w.readframes(n)): print(s)\n";
            return "python3 '" + script.string() + "' '" + wav.string() + "'";
        }
        const std::string f = "'" + wav.string() + "'";
        // Four sox queries are echoed as one line, then od prints raw little-endian samples two
        // bytes a line. Its -v keeps repeated lines, which od would otherwise fold into an
        // asterisk.
        return "echo $(sox --i -c " + f + ") $(sox --i -b " + f + ") $(sox --i -r " + f + ") $(sox --i -s " + f +
               ") && sox " + f + " -t s16 -L - | od -An -v -td2 -w2";
    }
};

class WavExternalReader : public ::testing::TestWithParam<ExternalReader> {};

TEST_P(WavExternalReader, ReadsHeaderAndSamples) {
    const auto& reader = GetParam();
    if (!have(reader.tool)) GTEST_SKIP() << reader.tool << " is not installed";

    // The process id keeps parallel runs out of one another's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("varnok-wav-" + reader.name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 12345, -12345};
    const Bytes wav = build_wav(samples, 10512);
    const auto path = dir / "cry.wav";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the reader starts.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    const auto out = run(reader.command(path, dir));
    // Removed before the assertion, which returns from the test on failure and would leave the
    // folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(out.has_value()) << reader.tool << " failed to read the file";

    std::istringstream in(*out);
    int channels = 0, bits = 0, rate = 0, frames = 0;
    in >> channels >> bits >> rate >> frames;
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, 10512);
    EXPECT_EQ(frames, static_cast<int>(samples.size()));
    std::vector<std::int16_t> read_back;
    for (int s; in >> s;) read_back.push_back(static_cast<std::int16_t>(s));
    EXPECT_EQ(read_back, samples);
}

INSTANTIATE_TEST_SUITE_P(Readers, WavExternalReader,
                         ::testing::Values(ExternalReader{"python_wave", "python3"}, ExternalReader{"sox", "sox"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
