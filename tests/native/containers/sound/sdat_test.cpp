/*
 * Checks that extract_cries turns the first wave of wave archive s into audio/cries/s.wav for
 * species 1 upwards, and that write_cry_wav names and places such a file. The tests build an SDAT
 * in memory, often overwrite a few of its bytes, run the extraction into a fresh temporary folder,
 * then compare the returned count or error and usually the files on disk. Damage falls into three
 * groups: a bad header fails the run before anything is written, a bad record for one species
 * skips that species, and a failed read or write ends the run. SdatLayout finds the bytes to
 * damage, so it has to be built while the header is still intact.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codecs/audio/wav.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "containers/sound/sdat.hpp"
#include "containers/sound/swar.hpp"
#include "fixtures/byte_writer.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "fixtures/sdat_writer.hpp"
#include "io/rom_file.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;
using fixtures::build_sdat;
using fixtures::SdatSpec;

// The largest size accepted for the INFO block, the FAT block and a single wave archive; the
// tables below test this value and the value one above it.
constexpr std::uint32_t two_mib = 2 * 1024 * 1024;

// A folder that lives as long as one test. Its name joins suite, test and process id, so tests
// running in parallel processes don't share one. It can't be copied, because two owners would both
// delete the same folder.
class TempDir {
public:
    TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised tests have slashes in their names, such as Table/ExtractCriesCounts. Left
        // in, they would nest folders, and the destructor would remove just the innermost one.
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = fs::temp_directory_path() / ("varnok-sound-" + name + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a run that was killed may have left files here that would
        // spoil the checks on which cries exist.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Overwrites two bytes in place, low byte first. There is no bounds check, so at + 1 must lie
// inside the buffer.
void put_u16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Where the reader looks for wave archive s in an SDAT built by the writer.
struct SdatLayout {
    // Reads the block positions once, from the header as it is now; later changes to those header
    // fields are not noticed. INFO and FAT offsets count from the start of the archive, the wave
    // archive list offset from the start of INFO.
    explicit SdatLayout(const Bytes& sdat)
        : info_at(read_u32le(sdat, 0x18)),
          info_size(read_u32le(sdat, 0x1C)),
          fat_at(read_u32le(sdat, 0x20)),
          list_at(info_at + read_u32le(sdat, info_at + 0x14)) {}
    // The list starts with a four-byte count, then holds one four-byte offset per archive: archive
    // 2 has its offset at list_at + 12.
    std::size_t entry_offset_at(std::size_t s) const { return list_at + 4 + 4 * s; }
    // Follows the offset stored in the bytes passed in, so it gives a wrong place once that offset
    // has been spoiled.
    std::size_t entry_at(const Bytes& sdat, std::size_t s) const { return info_at + read_u32le(sdat, entry_offset_at(s)); }
    // The entry begins with a 16-bit file number that picks a 16-byte FAT record after the 12-byte
    // FAT header: file number 2 gives fat_at + 44. The record holds the file's offset, then its
    // size four bytes later.
    std::size_t fat_entry_at(const Bytes& sdat, std::size_t s) const {
        return fat_at + 12 + 16 * std::size_t{read_u16le(sdat, entry_at(sdat, s))};
    }

    // Members are initialised in this order, and list_at is computed from info_at, so info_at has
    // to stay ahead of it.
    std::size_t info_at, info_size, fat_at, list_at;
};

Bytes tiny_swar(std::uint8_t tag) {
    // PCM8 keeps the high byte of a sample, so multiples of 256 survive encoding exactly: tag 1
    // gives four samples of 256.
    const std::vector<std::int16_t> samples(4, static_cast<std::int16_t>(tag * 256));
    const Bytes waves[] = {fixtures::build_swav(fixtures::SwavEncoding::pcm8, 8000, samples)};
    return fixtures::build_swar(waves);
}

// C wave archives, each a tiny one-wave SWAR tagged with its number.
Bytes tiny_sdat(std::size_t archive_count) {
    SdatSpec plan;
    // The tag wraps at 256, so archives 0 and 256 have equal contents. Tests with that many
    // archives can tell them apart by file name alone.
    for (std::size_t i = 0; i < archive_count; ++i) plan.wave_archives.emplace_back(tiny_swar(static_cast<std::uint8_t>(i)));
    return build_sdat(plan);
}

// A file that can't be opened gives empty bytes, so a missing cry shows up as a failed comparison.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Collects the numbers in the cry file names. A missing folder counts as no cries, since iterating
// over it would throw; a name that doesn't start with a number throws from stoul. Names with the
// same number count once.
std::set<unsigned> cry_files(const fs::path& root) {
    std::set<unsigned> out;
    if (!fs::exists(root / "audio/cries")) return out;
    for (const auto& entry : fs::directory_iterator(root / "audio/cries")) out.insert(std::stoul(entry.path().stem()));
    return out;
}

// Runs the extraction on an archive that fills the whole file, from offset 0 to its end.
RomResult<std::uint64_t> extract(const Bytes& sdat, std::uint16_t species, const fs::path& root) {
    auto file = memory_rom_file(sdat);
    return extract_cries(*file, 0, sdat.size(), species, root);
}

TEST(ExtractCries, WritesFirstWaveOfEachSpeciesArchive) {
    TempDir dir;
    const auto root = dir.path() / "cache";
    const Bytes sdat = fixtures::build_cry_sdat(30);
    // The archive sits behind other data in the image.
    fixtures::ByteWriter image;
    // With the archive at 1000 instead of 0, an offset taken from the start of the image would
    // land in the wrong bytes. The trailing data keeps the end of the archive apart from the end
    // of the file.
    image.bytes(Bytes(1000, 0xA5)).bytes(sdat).bytes(Bytes(77, 0x5A));
    auto file = memory_rom_file(image.take());

    const auto count = extract_cries(*file, 1000, sdat.size(), 30, root);
    ASSERT_TRUE(count.has_value()) << rom_error_display(count.error());
    EXPECT_EQ(*count, 30u);
    std::set<unsigned> expected;
    for (unsigned s = 1; s <= 30; ++s) expected.insert(s);
    EXPECT_EQ(cry_files(root), expected);

    for (std::uint16_t s = 1; s <= 30; ++s) {
        const auto cry = fixtures::synthetic_cry(s);
        const Bytes wav = read_file(root / ("audio/cries/" + std::to_string(s) + ".wav"));
        // Not an equality, as a decoded wave may hold more samples than its source. The expected
        // header is therefore built from the sample count found in the file, two bytes each.
        ASSERT_GE(wav.size(), wav_header_size + 2 * cry.samples.size()) << s;
        const auto header = wav_header((wav.size() - wav_header_size) / 2, cry.sample_rate);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), wav.begin())) << s;
        double signal = 0, noise = 0;
        for (std::size_t i = 0; i < cry.samples.size(); ++i) {
            const int source = cry.samples[i];
            // PCM8 drops the low byte and the shift rounds down: 1000 becomes 3 * 256 = 768, and
            // -1000 becomes -4 * 256 = -1024. PCM16 must come back unchanged.
            const int expected_sample = cry.encoding == fixtures::SwavEncoding::pcm8 ? (source >> 8) * 256 : source;
            const int got = static_cast<std::int16_t>(read_u16le(wav, wav_header_size + 2 * i));
            if (cry.encoding != fixtures::SwavEncoding::ima_adpcm) {
                ASSERT_EQ(got, expected_sample) << s << " at " << i;
            }
            signal += static_cast<double>(source) * source;
            noise += double(got - source) * (got - source);
        }
        if (cry.encoding == fixtures::SwavEncoding::ima_adpcm) {
            // ADPCM is lossy, so it is judged by its signal-to-noise ratio: above 20 dB, the
            // summed squared error is under a hundredth of the summed squared source.
            EXPECT_GT(10 * std::log10(signal / noise), 20) << s;
        }
    }
}

// The bake's path: the archive found through the image's file system, read from a file on disk.
TEST(ExtractCries, AllBattleSpeciesFromNdsImageFile) {
    TempDir dir;
    // None of these nested folders exist yet, so the extraction has to create the whole path.
    const auto root = dir.path() / "app" / "rom-cache" / "v1";
    fixtures::NdsImageSpec plan;
    plan.game_code = "XDNE";
    plan.files = {{"/a/0/0/4", Bytes(300, 0x11)}, {"/sx_sound_data.sdat", fixtures::build_cry_sdat(649)}};
    const Bytes image = fixtures::build_nds_image(plan);
    const auto image_path = dir.path() / "slot3.nds";
    // The stream is a temporary that closes at the end of this statement, so all bytes are flushed
    // before the image is opened for reading.
    std::ofstream(image_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    auto file = open_rom_file(image_path);
    ASSERT_TRUE(file.has_value()) << rom_error_display(file.error());
    const auto index = read_nitro_fs(**file);
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
    const auto sdat = index->find("/sx_sound_data.sdat");
    ASSERT_NE(sdat, index->end());

    const auto count = extract_cries(**file, sdat->second.offset, sdat->second.length, 649, root);
    ASSERT_TRUE(count.has_value()) << rom_error_display(count.error());
    EXPECT_EQ(*count, 649u);
    EXPECT_EQ(cry_files(root).size(), 649u);
    EXPECT_FALSE(fs::exists(root / "audio/cries/0.wav"));
    EXPECT_FALSE(fs::exists(root / "audio/cries/650.wav"));

    const auto cry = fixtures::synthetic_cry(25);
    const Bytes waves[] = {fixtures::build_swav(cry.encoding, cry.sample_rate, cry.samples)};
    // The expected bytes come from packing the same cry alone in an archive and parsing it, so
    // this checks that number 25 received archive 25 and not a neighbour.
    EXPECT_EQ(read_file(root / "audio/cries/25.wav"), parse_swar(fixtures::build_swar(waves)));
}

TEST(ExtractCries, ReplacesAnExistingCry) {
    TempDir dir;
    const auto root = dir.path() / "cache";
    fs::create_directories(root / "audio/cries");
    // Longer than the new cry on purpose: writing over it without truncating would leave old text
    // at the end and fail the comparison.
    std::ofstream(root / "audio/cries/1.wav") << "an older, much longer file than the cry that replaces it ......";
    const Bytes sdat = tiny_sdat(2);
    ASSERT_EQ(extract(sdat, 1, root), 1u);
    const auto decoded = parse_swar(tiny_swar(1));
    EXPECT_EQ(read_file(root / "audio/cries/1.wav"), *decoded);
}

// One way to break the header, with the error it must cause. PrintTo makes a failing test show the
// case name in place of the raw bytes of the object.
struct HeaderErrorCase {
    std::string name;
    friend void PrintTo(const HeaderErrorCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(Bytes&)> mutate;
    std::uint64_t archive_length;  // 0: the whole buffer
    RomExtractorError error;
};

class ExtractCriesHeaderErrors : public ::testing::TestWithParam<HeaderErrorCase> {};

TEST_P(ExtractCriesHeaderErrors, FailsAndWritesNothing) {
    const auto& c = GetParam();
    TempDir dir;
    Bytes sdat = tiny_sdat(3);
    c.mutate(sdat);
    auto file = memory_rom_file(sdat);
    // A zero length stands for the real buffer size. The case length_0 still gets length 0,
    // because it also clears the buffer.
    const auto count = extract_cries(*file, 0, c.archive_length ? c.archive_length : sdat.size(), 649, dir.path() / "cache");
    ASSERT_FALSE(count.has_value());
    // For I/O failures just the kind is compared; other errors must equal the expected error as a
    // whole.
    if (c.error.kind() == RomExtractorError::Kind::Io) {
        EXPECT_EQ(count.error().kind(), RomExtractorError::Kind::Io) << rom_error_display(count.error());
    } else {
        EXPECT_EQ(count.error(), c.error);
    }
    // Not even the root folder may appear, so the header has to be checked and both blocks read
    // before any folder is created.
    EXPECT_FALSE(fs::exists(dir.path() / "cache"));
}

RomExtractorError sdat_error(std::string reason) { return RomExtractorError::corrupt_container("SDAT", std::move(reason)); }
const RomExtractorError io_error = RomExtractorError::io("");
const auto bad_sizes = sdat_error("invalid SDAT INFO/FAT chunk sizes");
// Captures by copy, because the returned function runs long after at and v have gone out of scope.
auto set_u32(std::size_t at, std::uint32_t v) {
    return [=](Bytes& b) { put_u32(b, at, v); };
}

// The fields changed here are the INFO offset and size at 0x18 and 0x1C and the FAT offset and
// size at 0x20 and 0x24. Sizes 39 and 11 are one below the smallest accepted, which
// ExtractCriesBlockSizes covers with 40 and 12. In file_ends_inside_header the stated length of 64
// passes the length check, and reading the header from a 40-byte file then fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractCriesHeaderErrors,
    ::testing::Values(
        // Nothing to read at all: the length alone decides.
        HeaderErrorCase{"length_63_before_any_read", [](Bytes& b) { b.clear(); }, 63, sdat_error("SDAT smaller than 64-byte header")},
        HeaderErrorCase{"length_0", [](Bytes& b) { b.clear(); }, 0, sdat_error("SDAT smaller than 64-byte header")},
        HeaderErrorCase{"wrong_magic", [](Bytes& b) { b[3] = 'X'; }, 0, sdat_error("missing SDAT magic")},
        HeaderErrorCase{"info_size_39", set_u32(0x1C, 39), 0, bad_sizes},
        HeaderErrorCase{"info_size_above_2_mib", set_u32(0x1C, two_mib + 1), 0, bad_sizes},
        HeaderErrorCase{"info_size_huge", set_u32(0x1C, 0xFFFFFFFF), 0, bad_sizes},
        HeaderErrorCase{"fat_size_11", set_u32(0x24, 11), 0, bad_sizes},
        HeaderErrorCase{"fat_size_above_2_mib", set_u32(0x24, two_mib + 1), 0, bad_sizes},
        HeaderErrorCase{"file_ends_inside_header", [](Bytes& b) { b.resize(40); }, 64, io_error},
        HeaderErrorCase{"info_beyond_end_of_file", set_u32(0x18, 0x100000), 0, io_error},
        HeaderErrorCase{"fat_beyond_end_of_file", set_u32(0x20, 0x100000), 0, io_error},
        // Block sizes are not compared with the archive length, only with the file.
        HeaderErrorCase{"fat_size_2_mib_past_end_of_file", set_u32(0x24, two_mib), 0, io_error}),
    [](const auto& info) { return info.param.name; });

// Blocks are read wherever they point, so padding the image makes the largest sizes readable.
struct BlockSizeCase {
    std::string name;
    friend void PrintTo(const BlockSizeCase& c, std::ostream* os) { *os << c.name; }
    // Position in the header of the size to overwrite: 0x1C for INFO, 0x24 for FAT.
    std::size_t size_field;
    std::uint32_t size;
    std::uint64_t written;
};

class ExtractCriesBlockSizes : public ::testing::TestWithParam<BlockSizeCase> {};

TEST_P(ExtractCriesBlockSizes, AcceptedAtTheBounds) {
    const auto& c = GetParam();
    TempDir dir;
    Bytes sdat = tiny_sdat(4);
    // Taken before the padding, so the archive keeps its true length while its enlarged block runs
    // past that end.
    const std::uint64_t archive_length = sdat.size();
    put_u32(sdat, c.size_field, c.size);
    // Adding a full 2 MiB of zeros means a block of that size fits in the file wherever in the
    // original archive it starts.
    sdat.resize(sdat.size() + two_mib);
    auto file = memory_rom_file(sdat);
    // Four archives give three cries at most, because archive 0 belongs to no species.
    EXPECT_EQ(extract_cries(*file, 0, archive_length, 649, dir.path()), c.written);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractCriesBlockSizes,
                         ::testing::Values(BlockSizeCase{"info_2_mib", 0x1C, two_mib, 3},
                                           BlockSizeCase{"fat_2_mib", 0x24, two_mib, 3},
                                           // The record list at 0x40 no longer fits: no wave archives.
                                           BlockSizeCase{"info_40", 0x1C, 40, 0},
                                           // No FAT entries at all.
                                           BlockSizeCase{"fat_12", 0x24, 12, 0}),
                         [](const auto& info) { return info.param.name; });

struct CountCase {
    std::string name;
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
    std::size_t archive_count;  // C
    std::uint16_t species_count;
    unsigned written;  // species 1 to this many
};

class ExtractCriesCounts : public ::testing::TestWithParam<CountCase> {};

// Species s needs archive s to exist, so the highest one tried is the smaller of species_count and
// archive_count - 1: 500 archives and 649 species give 499 cries. With no archives the result is
// 0, not a wrapped-around -1.
TEST_P(ExtractCriesCounts, TriesSpeciesBelowArchiveCount) {
    const auto& c = GetParam();
    TempDir dir;
    const auto count = extract(tiny_sdat(c.archive_count), c.species_count, dir.path());
    ASSERT_TRUE(count.has_value()) << rom_error_display(count.error());
    EXPECT_EQ(*count, c.written);
    std::set<unsigned> expected;
    for (unsigned s = 1; s <= c.written; ++s) expected.insert(s);
    EXPECT_EQ(cry_files(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractCriesCounts,
                         ::testing::Values(CountCase{"no_archives", 0, 649, 0}, CountCase{"archive_0_only", 1, 649, 0},
                                           CountCase{"more_archives_than_species", 700, 649, 649},
                                           CountCase{"fewer_archives_than_species", 500, 649, 499},
                                           CountCase{"no_species", 10, 0, 0}, CountCase{"one_species", 2, 1, 1},
                                           CountCase{"largest_species_count", 3, 65535, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(ExtractCries, ArchiveCountOutsideInfoIsZero) {
    TempDir dir;
    Bytes sdat = tiny_sdat(5);
    const SdatLayout layout(sdat);
    // W + 4 is one byte past the block.
    put_u32(sdat, layout.info_at + 0x14, static_cast<std::uint32_t>(layout.info_size - 3));
    // A count that can't be read inside INFO is treated as no wave archives, which is a success
    // with zero cries and not an error.
    EXPECT_EQ(extract(sdat, 649, dir.path()), 0u);
}

// Species 2 of four is spoiled in one way; it alone is skipped.
struct SkipCase {
    std::string name;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
    // Gets the layout of the undamaged archive along with the bytes to change.
    std::function<void(Bytes&, const SdatLayout&)> spoil;
};

class ExtractCriesSkips : public ::testing::TestWithParam<SkipCase> {};

// Five archives give species 1 to 4. Finding 3 and 4 on disk shows that the loop carries on after
// the bad one, and the count must leave out the skipped species.
TEST_P(ExtractCriesSkips, SkipsThatSpeciesOnly) {
    TempDir dir;
    Bytes sdat = tiny_sdat(5);
    GetParam().spoil(sdat, SdatLayout(sdat));
    const auto count = extract(sdat, 649, dir.path());
    ASSERT_TRUE(count.has_value()) << rom_error_display(count.error());
    EXPECT_EQ(*count, 3u);
    EXPECT_EQ(cry_files(dir.path()), (std::set<unsigned>{1, 3, 4}));
}

// An offset past the end of the file: a read of it would fail the whole extraction.
constexpr std::uint32_t unreadable = 0x7FFFFFF0;

// An entry needs four bytes inside INFO: offset info_size - 3 leaves three, and is skipped
// although the file number takes just two. The size cases run from one below the 64-byte archive
// header to one above 2 MiB.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractCriesSkips,
    ::testing::Values(
        SkipCase{"zero_entry_offset", [](Bytes& b, const SdatLayout& l) { put_u32(b, l.entry_offset_at(2), 0); }},
        SkipCase{"entry_past_info_block",
                 [](Bytes& b, const SdatLayout& l) { put_u32(b, l.entry_offset_at(2), static_cast<std::uint32_t>(l.info_size - 3)); }},
        SkipCase{"entry_far_out", [](Bytes& b, const SdatLayout& l) { put_u32(b, l.entry_offset_at(2), 0xFFFFFFFF); }},
        SkipCase{"file_number_past_fat", [](Bytes& b, const SdatLayout& l) { put_u16(b, l.entry_at(b, 2), 6); }},
        SkipCase{"file_number_largest", [](Bytes& b, const SdatLayout& l) { put_u16(b, l.entry_at(b, 2), 0xFFFF); }},
        SkipCase{"size_0",
                 [](Bytes& b, const SdatLayout& l) {
                     // The unreadable offset proves the order of checks: if the size were not
                     // rejected first, the read would fail and end the run, as in
                     // ExtractCriesReadFailures.
                     put_u32(b, l.fat_entry_at(b, 2), unreadable);
                     put_u32(b, l.fat_entry_at(b, 2) + 4, 0);
                 }},
        SkipCase{"size_63_not_read",
                 [](Bytes& b, const SdatLayout& l) {
                     put_u32(b, l.fat_entry_at(b, 2), unreadable);
                     // One byte short of the smallest archive header, so there is nothing worth
                     // reading.
                     put_u32(b, l.fat_entry_at(b, 2) + 4, 63);
                 }},
        SkipCase{"size_above_2_mib_not_read",
                 [](Bytes& b, const SdatLayout& l) {
                     put_u32(b, l.fat_entry_at(b, 2), unreadable);
                     put_u32(b, l.fat_entry_at(b, 2) + 4, two_mib + 1);
                 }},
        SkipCase{"archive_does_not_decode",
                 [](Bytes& b, const SdatLayout& l) { b[read_u32le(b, l.fat_entry_at(b, 2))] = 'X'; }},
        SkipCase{"wave_does_not_decode",
                 [](Bytes& b, const SdatLayout& l) {
                     // The SWAR stores the offset of its first wave at byte 60, counted from its
                     // own start, and the wave's first byte is its type. The archive header stays
                     // valid, so the failure comes from decoding the wave.
                     const std::size_t swar = read_u32le(b, l.fat_entry_at(b, 2));
                     b[swar + read_u32le(b, swar + 60)] = 9;  // wave type
                 }}),
    [](const auto& info) { return info.param.name; });

// Accepted sizes are read; with an unreadable offset the read failure ends everything.
struct ReadFailureCase {
    std::string name;
    friend void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }
    // Written into the FAT record of species 2. Both values used, 64 and 2 MiB, are the ends of
    // the accepted range, so the size check lets the read go ahead.
    std::uint32_t size;
};

class ExtractCriesReadFailures : public ::testing::TestWithParam<ReadFailureCase> {};

// The counterpart to the skip tests: a failed read is reported as an error and species 3 and 4 are
// not tried, but the cry already written for species 1 stays on disk.
TEST_P(ExtractCriesReadFailures, EndsExtractionKeepingEarlierCries) {
    TempDir dir;
    Bytes sdat = tiny_sdat(5);
    const SdatLayout layout(sdat);
    put_u32(sdat, layout.fat_entry_at(sdat, 2), unreadable);
    put_u32(sdat, layout.fat_entry_at(sdat, 2) + 4, GetParam().size);
    const auto count = extract(sdat, 649, dir.path());
    ASSERT_FALSE(count.has_value());
    EXPECT_EQ(count.error().kind(), RomExtractorError::Kind::Io);
    EXPECT_EQ(cry_files(dir.path()), (std::set<unsigned>{1}));
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractCriesReadFailures,
                         ::testing::Values(ReadFailureCase{"size_64", 64}, ReadFailureCase{"size_2_mib", two_mib}),
                         [](const auto& info) { return info.param.name; });

// The root is an ordinary file, so no folder can be made below it. Unlike a damaged archive, a
// failed write is not skipped.
TEST(ExtractCries, WriteFailureEndsExtraction) {
    TempDir dir;
    const auto root = dir.path() / "not-a-folder";
    std::ofstream(root) << "x";
    const auto count = extract(tiny_sdat(3), 649, root);
    ASSERT_FALSE(count.has_value());
    EXPECT_EQ(count.error().kind(), RomExtractorError::Kind::Io);
}

// A file cut anywhere inside the archive: either an I/O failure or fewer cries, never a read outside the data.
TEST(ExtractCries, EveryTruncatedFileFailsOrSkips) {
    TempDir dir;
    const Bytes sdat = tiny_sdat(4);
    for (std::size_t size = 0; size < sdat.size(); ++size) {
        auto file = memory_rom_file(Bytes(sdat.begin(), sdat.begin() + static_cast<std::ptrdiff_t>(size)));
        // The stated length stays that of the full archive, so even an empty file passes the
        // length check and fails at the first read. All rounds share one folder and cries from
        // earlier rounds may remain, which is why the count is checked and not the files.
        const auto count = extract_cries(*file, 0, sdat.size(), 649, dir.path());
        if (count) {
            // The uncut archive would give three cries, so losing even its last byte must cost at
            // least one.
            EXPECT_LT(*count, 3u) << size;
        } else {
            EXPECT_EQ(count.error().kind(), RomExtractorError::Kind::Io) << size;
        }
    }
}

struct CryNameCase {
    std::uint16_t species;
    std::string file;
};

class WriteCryWav : public ::testing::TestWithParam<CryNameCase> {};

// The bytes must arrive unchanged in a folder that write_cry_wav creates itself. Counting the
// folder's entries also shows that no second file, such as a temporary one, is left behind.
TEST_P(WriteCryWav, NamesFileByDecimalSpecies) {
    TempDir dir;
    const auto root = dir.path() / "cache";
    const Bytes wav = build_wav(std::vector<std::int16_t>{1, 2, 3}, 8000);
    ASSERT_TRUE(write_cry_wav(root, GetParam().species, wav).has_value());
    EXPECT_EQ(read_file(root / "audio" / "cries" / GetParam().file), wav);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "audio/cries"), fs::directory_iterator{}), 1);
}

// Numbers are not padded, so species 1 is 1.wav and not 001.wav; 65535 is the largest value a
// 16-bit species can hold.
INSTANTIATE_TEST_SUITE_P(Table, WriteCryWav,
                         ::testing::Values(CryNameCase{25, "25.wav"}, CryNameCase{1, "1.wav"}, CryNameCase{649, "649.wav"},
                                           CryNameCase{65535, "65535.wav"}));

}  // namespace
}  // namespace varnok
