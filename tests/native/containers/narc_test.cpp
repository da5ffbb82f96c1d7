/*
 * Checks how a NARC archive inside a larger file is turned into an index and how single entries
 * are then read through that index. Archives come from build_narc, are damaged at known byte
 * offsets where a test needs it, and go to read_narc_index as a file plus an offset and length.
 * The resulting index, or one made by hand, goes to read_narc_entry. Header tests and entry tests
 * are kept apart, so range limits can be tried with values that a built archive would not hold.
 * Failures are compared as whole error values, except IO errors, where the kind alone counts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "containers/nds/narc.hpp"
#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"

namespace varnok {
namespace {

using fixtures::build_narc;

RomExtractorError narc_error(const std::string& reason) { return RomExtractorError::corrupt_container("NARC", reason); }

// The same size and seed give the same bytes on each run, because the standard fixes the output of
// mt19937. Only the low 8 bits of each draw are kept.
Bytes random_bytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Writes the value little-endian over four existing bytes, so at + 3 must lie inside b. For
// example 100'001 is 0x186A1 and is stored as A1 86 01 00.
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::uint64_t kPrefix = 100;  // the archive sits at this offset in the test image

// The archive placed after some unrelated bytes, as in an image.
struct Placed {
    // Owns the image that entry points into by offset, so both travel together.
    std::unique_ptr<RomFile> file;
    NitroFileEntry entry;
};
// Puts the archive at offset 100 behind filler bytes, so code that forgets to add the entry's
// offset reads 0xAA instead of a magic. A length_override of 0 means the real size, so an entry of
// length 0 cannot be made here.
Placed place(const Bytes& narc, std::uint64_t length_override = 0) {
    Bytes image(kPrefix + narc.size(), 0xAA);
    std::copy(narc.begin(), narc.end(), image.begin() + kPrefix);
    return {memory_rom_file(std::move(image)), {kPrefix, length_override ? length_override : narc.size(), 0}};
}

TEST(NarcIndex, RoundTripsEveryEntryThroughTheNdsFileSystem) {
    std::vector<Bytes> entries;
    // The sizes lie around the 4-byte alignment, with an empty entry at the start and another
    // between two filled ones. The size doubles as the seed, which keeps the contents repeatable.
    for (std::size_t size : {0, 1, 3, 4, 5, 100, 0, 4097}) entries.push_back(random_bytes(size, static_cast<std::uint32_t>(size)));
    const Bytes narc = build_narc(entries);
    fixtures::NdsImageSpec plan;
    plan.files = {{"/a/0/0/3", Bytes(13, 1)}, {"/a/0/0/4", narc}};
    auto file = memory_rom_file(fixtures::build_nds_image(plan));
    const auto fs = read_nitro_fs(*file);
    ASSERT_TRUE(fs.has_value()) << rom_error_display(fs.error());

    const auto index = read_narc_index(*file, fs->at("/a/0/0/4"));
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
    ASSERT_EQ(index->entries.size(), entries.size());
    // Adds up the file header (16), the BTAF header (12), 8 bytes for each of the 8 table entries
    // (64), the BTNF chunk (16) and the GMIF header (8): the payload starts 116 bytes into the
    // archive.
    EXPECT_EQ(index->payload_start, fs->at("/a/0/0/4").offset + 16 + 12 + 8 * entries.size() + 16 + 8);
    // Stored sizes are rounded up to 4: 1, 3 and 4 take 4 bytes each, 5 takes 8, 100 stays and
    // 4097 takes 4100. The two empty entries add nothing.
    EXPECT_EQ(index->payload_length, 4 + 4 + 4 + 8 + 100 + 4100u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Starts are aligned, yet the entry read back must have its exact length, so padding may
        // not leak into the result.
        EXPECT_EQ(index->entries[i].first % 4, 0u) << i;
        const auto got = read_narc_entry(*index, *file, i);
        ASSERT_TRUE(got.has_value()) << rom_error_display(got.error());
        EXPECT_EQ(*got, entries[i]) << i;
    }
    // Any order, any number of times.
    EXPECT_EQ(*read_narc_entry(*index, *file, 5), entries[5]);
    EXPECT_EQ(*read_narc_entry(*index, *file, 1), entries[1]);
}

// 100'000 is the highest accepted count; the CountOverLimit case shows that one more is refused.
// The entries are empty, so the table is large while the payload stays at 0 bytes.
TEST(NarcIndex, ReadsTheLargestEntryCount) {
    auto placed = place(build_narc(std::vector<Bytes>(100'000)));
    const auto index = read_narc_index(*placed.file, placed.entry);
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
    EXPECT_EQ(index->entries.size(), 100'000u);
    EXPECT_EQ(index->payload_length, 0u);
}

// Byte offsets inside a one-entry archive built by build_narc.
constexpr std::size_t kBtafSizeAt = 20;
// The entry table follows the count at 28. Its single 8-byte entry ends at 36, where BTNF begins;
// GMIF is then at 52 and the payload at 60.
constexpr std::size_t kCountAt = 24;
constexpr std::size_t kBtnfAt = 16 + 12 + 8;
constexpr std::size_t kGmifAt = kBtnfAt + 16;

struct IndexCase {
    std::string name;
    // Runs on the finished archive before it is placed in the image. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    void (*edit)(Bytes& narc);
    std::uint64_t length;  // the archive's length in the path index; 0 for its real size
    std::optional<RomExtractorError> error;  // nullopt: accepted; an IO kind is checked by kind only
};

class NarcIndexChecks : public ::testing::TestWithParam<IndexCase> {};

TEST_P(NarcIndexChecks, FailsWithItsReason) {
    const auto& c = GetParam();
    Bytes narc = build_narc({Bytes{1, 2, 3, 4, 5}});
    c.edit(narc);
    auto placed = place(narc, c.length);
    const auto index = read_narc_index(*placed.file, placed.entry);
    // An accepted case only has to yield an index; what the index holds is checked by other tests.
    if (!c.error) {
        ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
        return;
    }
    ASSERT_FALSE(index.has_value());
    if (c.error->kind() == RomExtractorError::Kind::Io) {
        EXPECT_EQ(index.error().kind(), RomExtractorError::Kind::Io) << rom_error_display(index.error());
    } else {
        EXPECT_EQ(index.error(), *c.error);
    }
}

// Stands for a failure of the file itself rather than of the format. The tests look only at its
// kind, so its message plays no part.
const RomExtractorError kIo = RomExtractorError::io("");

// The slice length is checked against 44 only; the GMIF chunk at 52 is still read when the slice
// claims 44. Changed chunk sizes move the next lookup: a BTAF size of 12 makes BTNF expected at 16
// + 12 = 28, which is the entry table, and a BTNF size of 8 makes GMIF expected at 36 + 8 = 44. A
// count of exactly 100'000 passes the limit and then fails on reading 800'000 table bytes.
// HeaderCutShort claims 44 to pass the slice check but has 27 bytes, one fewer than the 16 + 12 of
// the headers.
INSTANTIATE_TEST_SUITE_P(
    Header, NarcIndexChecks,
    ::testing::Values(
        IndexCase{"SliceOf43Bytes", [](Bytes&) {}, 43, narc_error("NARC slice smaller than minimum header")},
        IndexCase{"SliceOf44BytesReadsChunksBeyondIt", [](Bytes&) {}, 44, std::nullopt},
        IndexCase{"NarcMagic", [](Bytes& b) { b[0] = 'C'; }, 0, narc_error("missing NARC/BTAF magic")},
        IndexCase{"BtafMagic", [](Bytes& b) { b[19] = 'G'; }, 0, narc_error("missing NARC/BTAF magic")},
        IndexCase{"CountOverLimit", [](Bytes& b) { put_u32(b, kCountAt, 100'001); }, 0,
                  narc_error("unreasonable NARC entry count 100001")},
        IndexCase{"TableBeyondTheFile", [](Bytes& b) { put_u32(b, kCountAt, 100'000); }, 0, kIo},
        IndexCase{"BtnfMagic", [](Bytes& b) { b[kBtnfAt] = 'X'; }, 0, narc_error("missing BTNF chunk magic")},
        IndexCase{"BtafSizeMovesBtnf", [](Bytes& b) { put_u32(b, kBtafSizeAt, 12); }, 0,
                  narc_error("missing BTNF chunk magic")},
        IndexCase{"BtnfBeyondTheFile", [](Bytes& b) { put_u32(b, kBtafSizeAt, 0xFFFFFFFF); }, 0, kIo},
        IndexCase{"GmifMagic", [](Bytes& b) { b[kGmifAt + 3] = 'X'; }, 0, narc_error("missing GMIF chunk magic")},
        IndexCase{"BtnfSizeMovesGmif", [](Bytes& b) { put_u32(b, kBtnfAt + 4, 8); }, 0,
                  narc_error("missing GMIF chunk magic")},
        IndexCase{"GmifBeyondTheFile", [](Bytes& b) { put_u32(b, kBtnfAt + 4, 0x10000); }, 0, kIo},
        IndexCase{"HeaderCutShort", [](Bytes& b) { b.resize(27); }, 44, kIo}),
    [](const auto& info) { return info.param.name; });

struct PayloadCase {
    std::uint32_t gmif_size;
    std::uint64_t payload_length;
};

class NarcPayloadLength : public ::testing::TestWithParam<PayloadCase> {};

// The stored size includes the 8-byte GMIF header, so 9 leaves 1 byte. Sizes below 8 must give 0
// instead of wrapping below zero, and 0xFFFFFFFF gives 0xFFFFFFF7 although the file is far
// smaller: the length is not checked against the file here.
TEST_P(NarcPayloadLength, IsGmifSizeLessItsHeader) {
    Bytes narc = build_narc({Bytes(8, 7)});
    put_u32(narc, kGmifAt + 4, GetParam().gmif_size);
    auto placed = place(narc);
    const auto index = read_narc_index(*placed.file, placed.entry);
    ASSERT_TRUE(index.has_value());
    // In numbers 100 + 52 + 8 = 160, counted from the start of the image and not of the archive.
    EXPECT_EQ(index->payload_start, kPrefix + kGmifAt + 8);
    EXPECT_EQ(index->payload_length, GetParam().payload_length);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarcPayloadLength,
                         ::testing::Values(PayloadCase{0, 0}, PayloadCase{4, 0}, PayloadCase{8, 0}, PayloadCase{9, 1},
                                           PayloadCase{0xFFFFFFFF, 0xFFFFFFF7}));

// --- Entries, on a hand-made index over a 256-byte image whose byte i is i. ---

Bytes counting_image(std::size_t size) {
    // With 256 bytes no value repeats, so the bytes returned also tell which position they were
    // read from.
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i);
    return image;
}

struct EntryCase {
    std::string name;
    NarcIndex index;
    std::uint64_t entry;
    std::variant<Bytes, RomExtractorError> expected;  // an IO kind is checked by kind only
};

class NarcEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NarcEntry, ReadsOrFails) {
    const auto& c = GetParam();
    auto file = memory_rom_file(counting_image(256));
    const auto got = read_narc_entry(c.index, *file, c.entry);
    // The variant's type chooses the path: Bytes means the read must succeed, an error means it
    // must fail.
    if (const auto* bytes = std::get_if<Bytes>(&c.expected)) {
        ASSERT_TRUE(got.has_value()) << rom_error_display(got.error());
        EXPECT_EQ(*got, *bytes);
        return;
    }
    ASSERT_FALSE(got.has_value());
    const auto& error = std::get<RomExtractorError>(c.expected);
    if (error.kind() == RomExtractorError::Kind::Io) {
        EXPECT_EQ(got.error().kind(), RomExtractorError::Kind::Io) << rom_error_display(got.error());
    } else {
        EXPECT_EQ(got.error(), error);
    }
}

// Gives the bytes that counting_image holds at positions from to to - 1.
Bytes counting(std::size_t from, std::size_t to) {
    Bytes out;
    for (std::size_t i = from; i < to; ++i) out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

// By default the payload is 32 bytes starting at image offset 8, so an entry {4, 10} covers image
// bytes 12 to 17.
NarcIndex index_of(std::vector<std::pair<std::uint32_t, std::uint32_t>> entries, std::uint64_t payload_start = 8,
                   std::uint64_t payload_length = 32) {
    return {std::move(entries), payload_start, payload_length};
}

// An entry may end up to 16 bytes past the payload: with length 32, an end of 48 is read and 49 is
// refused. OverSixteenMebibytes raises the payload length along with the entry, so the range check
// passes and the size bound is what fails. PastTheImage has a valid range, but 8 + 300 is beyond
// the 256 bytes. PositionWouldWrap starts at 2^64 - 8; adding 16 in 64 bits would give 8, a
// readable position, so the overflow has to be noticed and reported as an IO error.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NarcEntry,
    ::testing::Values(
        EntryCase{"Middle", index_of({{0, 4}, {4, 10}}), 1, counting(12, 18)},
        EntryCase{"Empty", index_of({{6, 6}}), 0, Bytes{}},
        EntryCase{"EndsSixteenBytesPastThePayload", index_of({{28, 48}}), 0, counting(36, 56)},
        EntryCase{"EndsSeventeenBytesPastThePayload", index_of({{28, 49}}), 0, narc_error("invalid NARC entry range 28..49")},
        EntryCase{"Reversed", index_of({{8, 4}}), 0, narc_error("invalid NARC entry range 8..4")},
        EntryCase{"IndexEqualsCount", index_of({{0, 4}, {4, 8}}), 2, narc_error("NARC entry index 2 out of range")},
        EntryCase{"NoEntries", index_of({}), 0, narc_error("NARC entry index 0 out of range")},
        EntryCase{"HugeIndex", index_of({{0, 4}}), std::numeric_limits<std::uint64_t>::max(),
                  narc_error("NARC entry index 18446744073709551615 out of range")},
        EntryCase{"OverSixteenMebibytes", index_of({{0, 16'777'217}}, 8, 16'777'217), 0,
                  narc_error("NARC entry size 16777217 exceeds 16 MiB bound")},
        EntryCase{"PastTheImage", index_of({{0, 300}}, 8, 300), 0, kIo},
        EntryCase{"PositionWouldWrap", index_of({{16, 20}}, std::numeric_limits<std::uint64_t>::max() - 7), 0, kIo},
        EntryCase{"HugePayloadLengthDoesNotWrap", index_of({{0, 4}}, 8, std::numeric_limits<std::uint64_t>::max()), 0,
                  counting(8, 12)}),
    [](const auto& info) { return info.param.name; });

// Each override returns an error, so a single seek or read would turn the result into a failure.
// The entry 40..40 lies past the 32-byte payload but within the 16 bytes of tolerance, so it
// passes the range check and is empty.
TEST(NarcEntry, EmptyEntryTouchesNoFile) {
    class UntouchableFile final : public RomFile {
    public:
        RomResult<std::uint64_t> seek_end() override { return fail(RomExtractorError::io("touched")); }
        RomResult<void> seek(std::uint64_t) override { return fail(RomExtractorError::io("touched")); }
        RomResult<void> read_exact(std::span<std::uint8_t>) override { return fail(RomExtractorError::io("touched")); }
        RomResult<std::size_t> read_some(std::span<std::uint8_t>) override { return fail(RomExtractorError::io("touched")); }
    } file;
    const auto got = read_narc_entry(index_of({{40, 40}}), file, 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->empty());
}

TEST(NarcEntry, ReadsSixteenMebibytesExactly) {
    // Exactly the largest size allowed, 16 * 1024 * 1024; one byte more is refused in the
    // OverSixteenMebibytes case.
    constexpr std::uint32_t kSize = 16'777'216;
    Bytes payload(kSize);
    // The multiplication wraps in 32 bits and the top byte is kept, which scatters the values so
    // that misplaced or repeated blocks show up in the comparison.
    for (std::uint32_t i = 0; i < kSize; ++i) payload[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    auto placed = place(build_narc({payload}));
    const auto index = read_narc_index(*placed.file, placed.entry);
    ASSERT_TRUE(index.has_value());
    const auto got = read_narc_entry(*index, *placed.file, 0);
    ASSERT_TRUE(got.has_value()) << rom_error_display(got.error());
    EXPECT_EQ(*got, payload);
}

}  // namespace
}  // namespace varnok
