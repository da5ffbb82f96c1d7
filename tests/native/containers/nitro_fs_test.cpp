/*
 * Checks how the file system of an NDS image is read: read_nitro_fs validates the header and loads
 * the name table (FNT) and the allocation table (FAT), and walk_fnt_directory turns them into an
 * index from path to offset, length and file id. Mount tests run whole images from build_nds_image
 * through both steps. Walk tests call the second step alone on tables made by build_fnt and
 * build_fat, which can take shapes such as cycles. The last part covers decode_utf8_lossy, the
 * replacement of ill-formed bytes in names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "containers/nds/lossy_utf8.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "fixtures/byte_writer.hpp"
#include "fixtures/nds_image_writer.hpp"

namespace varnok {
namespace {

using fixtures::ByteWriter;
using fixtures::NdsFile;
using fixtures::NdsImageSpec;
using fixtures::build_nds_image;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Expected errors are compared as whole values, so the container name and the reason must both
// match to the letter.
RomExtractorError fnt_error(const std::string& reason) { return RomExtractorError::corrupt_container("NitroFS-FNT", reason); }
RomExtractorError header_error() {
    return RomExtractorError::corrupt_container("NitroFS", "FNT/FAT offsets out of bounds or invalid");
}

// The file object lives only for this call; tests that look at contents keep their own copy of the
// image and apply the entry's offset to it.
RomResult<NitroFsIndex> mount(Bytes image) {
    auto file = memory_rom_file(std::move(image));
    return read_nitro_fs(*file);
}

// --- Hand-made FNTs, for shapes the image writer never produces. ---

struct FntEntry {
    // From 1 to 127 bytes long: the length shares its byte with the subdirectory flag 0x80, and a
    // length of 0 would read as the end of the directory.
    std::string name;
    std::optional<std::uint16_t> subdirectory;  // set for a subdirectory entry
};
struct FntDirectory {
    // Id of the directory's first file; the files after it count up from there, and subdirectory
    // entries use up no id.
    std::uint16_t first_file_id = 0;
    std::vector<FntEntry> entries;
};

// Lays out one 8-byte record per directory, then the entry lists. Directory k in the vector has id
// 0xF000 + k, with the root first. A root with the one file "a" gives a record pointing to byte 8
// and the list 01 61 00, 11 bytes in all.
Bytes build_fnt(const std::vector<FntDirectory>& dirs) {
    ByteWriter table;
    ByteWriter names;
    for (const auto& dir : dirs) {
        // names.size() has to be read before this directory's entries are added, because it is
        // then exactly where its list begins.
        table.u32(static_cast<std::uint32_t>(8 * dirs.size() + names.size())).u16(dir.first_file_id).u16(0);
        for (const auto& e : dir.entries) {
            names.u8(static_cast<std::uint8_t>(e.name.size() | (e.subdirectory ? 0x80 : 0))).ascii(e.name);
            if (e.subdirectory) names.u16(*e.subdirectory);
        }
        names.u8(0);
    }
    table.bytes(names.data());
    return table.take();
}

// FAT entries (start, end); the image is taken to be 0x10000 bytes long.
Bytes build_fat(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    // Eight bytes per file, at the position given by the file id. The end is exclusive, so equal
    // values describe an empty file.
    ByteWriter fat;
    for (const auto& [start, end] : ranges) fat.u32(start).u32(end);
    return fat.take();
}
constexpr std::uint64_t kImageLength = 0x10000;

// Starts at the root id 0xF000 with an empty path and depth 0, as a full walk does. The index is
// filled by reference, so on failure whatever was collected up to then is dropped and only the
// error returned.
RomResult<NitroFsIndex> walk_root(const Bytes& fnt, const Bytes& fat) {
    NitroFsIndex index;
    auto done = walk_fnt_directory(fnt, fat, kImageLength, 0xF000, "", 0, index);
    if (!done) return fail(std::move(done.error()));
    return index;
}

// --- Mounting images built by the writer. ---

TEST(NitroFsMount, IndexesEveryFileOfNestedDirectories) {
    NdsImageSpec plan;
    plan.files = {{"/a/0/0/4", bytes_of("battle")},   {"/sx_sound_data.sdat", bytes_of("SDAT....")},
                  {"/a/0/0/5", bytes_of("")},         {"/a/0/8/1", bytes_of("follower")},
                  {"/varntool/icongra/oy_varn_icon.narc", bytes_of("icons")}};
    const Bytes image = build_nds_image(plan);
    const auto index = mount(image);
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());

    // The index iterates in sorted path order, which differs from the order in the plan.
    std::vector<std::string> paths;
    for (const auto& [path, entry] : *index) paths.push_back(path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/a/0/0/4", "/a/0/0/5", "/a/0/8/1", "/sx_sound_data.sdat",
                                               "/varntool/icongra/oy_varn_icon.narc"}));
    for (const auto& file : plan.files) {
        const NitroFileEntry& entry = index->at(file.path);
        // Stops the test before the iterators below could run past the image.
        ASSERT_LE(entry.offset + entry.length, image.size());
        EXPECT_EQ(Bytes(image.begin() + entry.offset, image.begin() + entry.offset + entry.length), file.content)
            << file.path;
    }
    // Ids run per directory: the root's one file first, then the directories in order of appearance.
    EXPECT_EQ(index->at("/sx_sound_data.sdat").file_id, 0);
    EXPECT_EQ(index->at("/a/0/0/4").file_id, 1);
    EXPECT_EQ(index->at("/a/0/0/5").file_id, 2);
    EXPECT_EQ(index->at("/a/0/8/1").file_id, 3);
    EXPECT_EQ(index->at("/varntool/icongra/oy_varn_icon.narc").file_id, 4);
}

TEST(NitroFsMount, WriterPlacesHeaderFieldsAndPadding) {
    NdsImageSpec plan{.game_code = "XDNE", .revision = 3, .files = {{"/x", bytes_of("1")}}, .min_length = 4096};
    const Bytes image = build_nds_image(plan);
    EXPECT_EQ(image.size(), 4096u);
    EXPECT_EQ(std::string(image.begin() + 0x0C, image.begin() + 0x10), "XDNE");
    EXPECT_EQ(image[0x1E], 3);
    // min_length is a floor and not a cap: 100 does not shorten the image.
    NdsImageSpec no_files;
    no_files.min_length = 100;
    EXPECT_EQ(build_nds_image(no_files).size(), 532u);  // header, FNT and one empty FAT entry
    // Even without files the image must carry a FAT entry, since the header check refuses a FAT
    // below 8 bytes.
    const auto empty = mount(build_nds_image({}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

// 7 and 13 share no factor, so the files spread over all 91 pairs of directories. Sizes run from 0
// to 49 bytes, which brings in empty files too.
TEST(NitroFsMount, ManyFilesRoundTrip) {
    NdsImageSpec plan;
    for (int i = 0; i < 3000; ++i) {
        plan.files.push_back({"/d" + std::to_string(i % 7) + "/e" + std::to_string(i % 13) + "/f" + std::to_string(i),
                              Bytes(static_cast<std::size_t>(i % 50), static_cast<std::uint8_t>(i))});
    }
    const Bytes image = build_nds_image(plan);
    const auto index = mount(image);
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
    ASSERT_EQ(index->size(), plan.files.size());
    for (const auto& file : plan.files) {
        const NitroFileEntry& entry = index->at(file.path);
        EXPECT_EQ(Bytes(image.begin() + entry.offset, image.begin() + entry.offset + entry.length), file.content);
    }
}

// Both entries get their own id and the second replaces the first in the index, hence length 7 and
// id 1.
TEST(NitroFsMount, LaterEntryOfTheSamePathWins) {
    const Bytes image = build_nds_image({.files = {{"/x", bytes_of("first")}, {"/x", bytes_of("second!")}}});
    const auto index = mount(image);
    ASSERT_TRUE(index.has_value());
    ASSERT_EQ(index->size(), 1u);
    EXPECT_EQ(index->at("/x").length, 7u);
    EXPECT_EQ(index->at("/x").file_id, 1);
}

// --- The header checks. ---

Bytes patched(Bytes image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return image;
}

struct HeaderCase {
    std::string name;
    std::size_t field;  // 0x40 FNT offset, 0x44 FNT size, 0x48 FAT offset, 0x4C FAT size
    std::uint32_t value;
    bool accepted;
};

class NitroFsHeader : public ::testing::TestWithParam<HeaderCase> {};

// The limits are inclusive: 4 MiB for the FNT and 8 MiB for the FAT, and each needs at least 8
// bytes. An enlarged table also takes in the bytes behind it, but the walk follows the stored
// offsets, so the file is still found. Offsets such as 0xFFFFFFFF are there because offset plus
// size would wrap to a small number in 32 bits.
TEST_P(NitroFsHeader, ChecksTableBounds) {
    const auto& c = GetParam();
    // 16 MiB of image, so that the largest table sizes still lie inside it.
    const Bytes image = build_nds_image({.files = {{"/dir/file", bytes_of("content")}}, .min_length = 16u << 20});
    const auto index = mount(patched(image, c.field, c.value));
    if (c.accepted) {
        ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
        EXPECT_EQ(index->count("/dir/file"), 1u);
    } else {
        ASSERT_FALSE(index.has_value());
        EXPECT_EQ(index.error(), header_error());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NitroFsHeader,
    ::testing::Values(HeaderCase{"LargestFnt", 0x44, 4'194'304, true},
                      HeaderCase{"FntOneByteTooLarge", 0x44, 4'194'305, false},
                      HeaderCase{"FntTooSmall", 0x44, 7, false}, HeaderCase{"FntEmpty", 0x44, 0, false},
                      HeaderCase{"LargestFat", 0x4C, 8'388'608, true},
                      HeaderCase{"FatOneByteTooLarge", 0x4C, 8'388'609, false},
                      HeaderCase{"FatTooSmall", 0x4C, 7, false},
                      HeaderCase{"FntPastTheEnd", 0x40, (16u << 20) - 8, false},
                      HeaderCase{"FatPastTheEnd", 0x48, (16u << 20) - 7, false},
                      HeaderCase{"FntOffsetWouldWrap32Bits", 0x40, 0xFFFFFFFF, false},
                      HeaderCase{"FatOffsetWouldWrap32Bits", 0x48, 0xFFFFFFFC, false}),
    [](const auto& info) { return info.param.name; });

// The error carries the real length. In the image of 512 zero bytes the FNT size reads as 0, which
// is below the minimum.
TEST(NitroFsHeader, ImageShorterThan512BytesIsTooSmall) {
    EXPECT_EQ(mount(Bytes(511)).error(), RomExtractorError::stream_too_small(511));
    EXPECT_EQ(mount(Bytes{}).error(), RomExtractorError::stream_too_small(0));
    EXPECT_EQ(mount(Bytes(512)).error(), header_error());  // passes the size check, then fails the tables
}

// A file whose k-th operation fails, to show that I/O errors pass through unchanged.
class FailingFile final : public RomFile {
public:
    // Operations count from 1, so a fail_at of 0 never fails and just counts.
    FailingFile(Bytes image, int fail_at) : inner_(memory_rom_file(std::move(image))), fail_at_(fail_at) {}
    RomResult<std::uint64_t> seek_end() override {
        if (tick()) return fail(RomExtractorError::io("boom"));
        return inner_->seek_end();
    }
    RomResult<void> seek(std::uint64_t position) override {
        if (tick()) return fail(RomExtractorError::io("boom"));
        return inner_->seek(position);
    }
    RomResult<void> read_exact(std::span<std::uint8_t> out) override {
        if (tick()) return fail(RomExtractorError::io("boom"));
        return inner_->read_exact(out);
    }
    // Neither counted nor able to fail; operations() covers seek_end, seek and read_exact only.
    RomResult<std::size_t> read_some(std::span<std::uint8_t> out) override { return inner_->read_some(out); }
    int operations() const { return count_; }

private:
    // Counts before comparing, and also counts the failing call itself.
    bool tick() { return ++count_ == fail_at_; }
    std::unique_ptr<RomFile> inner_;
    int fail_at_;
    int count_ = 0;
};

TEST(NitroFsMount, EveryFailedFileOperationIsAnIoError) {
    const Bytes image = build_nds_image({.files = {{"/x", bytes_of("1")}}});
    // A first run without failures finds the number of operations, so that the loop below can fail
    // each one in turn.
    FailingFile probe(image, 0);
    ASSERT_TRUE(read_nitro_fs(probe).has_value());
    ASSERT_EQ(probe.operations(), 7);  // seek_end, then seek + read for the header, the FNT and the FAT
    for (int k = 1; k <= probe.operations(); ++k) {
        FailingFile file(image, k);
        const auto index = read_nitro_fs(file);
        ASSERT_FALSE(index.has_value()) << k;
        // Equality with the injected error shows that it is not rewrapped as a corrupt container.
        EXPECT_EQ(index.error(), RomExtractorError::io("boom")) << k;
    }
}

// --- The walk. ---

using WalkExpected = std::variant<NitroFsIndex, RomExtractorError>;

struct WalkCase {
    std::string name;
    Bytes fnt;
    Bytes fat;
    WalkExpected expected;
};

class NitroFsWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(NitroFsWalk, BuildsTheIndexOrFails) {
    const auto& c = GetParam();
    const auto got = walk_root(c.fnt, c.fat);
    // The variant's alternative decides whether the case must succeed or fail. The whole index is
    // compared, so a surplus entry fails as well.
    if (const auto* index = std::get_if<NitroFsIndex>(&c.expected)) {
        ASSERT_TRUE(got.has_value()) << rom_error_display(got.error());
        EXPECT_EQ(*got, *index);
    } else {
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), std::get<RomExtractorError>(c.expected));
    }
}

// Ids 0 to 2 with lengths 16, 1 and 0. The empty last file must still appear in an index.
const Bytes kFat3 = build_fat({{0x100, 0x110}, {0x200, 0x201}, {0x300, 0x300}});

// A chain root -> d1 -> ... -> d<levels-1> with one file "f" in the deepest directory.
Bytes chain_fnt(unsigned levels) {
    // levels counts the root and must be at least 1, since back() needs an element. The deepest
    // directory sits at depth levels - 1, so 17 levels reach the allowed depth 16 and 18 go one
    // too far.
    std::vector<FntDirectory> dirs(levels);
    for (unsigned k = 0; k + 1 < levels; ++k) {
        dirs[k].entries = {{"d", static_cast<std::uint16_t>(0xF000 + k + 1)}};
    }
    dirs.back().entries = {{"f", std::nullopt}};
    return build_fnt(dirs);
}
std::string chain_path(unsigned levels) {
    std::string path;
    for (unsigned k = 0; k + 1 < levels; ++k) path += "/d";
    return path + "/f";
}

// The first four bytes are the root's list offset. In the 11-byte table of a single file "a",
// offset 10 points at the closing zero, so the root reads as empty.
Bytes with_root_offset(Bytes fnt, std::uint32_t offset) {
    for (int i = 0; i < 4; ++i) fnt[i] = static_cast<std::uint8_t>(offset >> (8 * i));
    return fnt;
}

// Cycles have no check of their own; they run until the depth limit stops them. A file whose FAT
// range is reversed, ends past the image or does not exist is left out without an error, but still
// uses up its id: "fine" gets id 3 after two dropped files. An end equal to the image length is
// accepted. The name with bad bytes is written as two literals because a "b" right after \xFF
// would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NitroFsWalk,
    ::testing::Values(
        WalkCase{"FilesAndSubdirectoryInListingOrder",
                 build_fnt({{0, {{"a", std::nullopt}, {"sub", 0xF001}, {"b", std::nullopt}}},
                            {2, {{"c", std::nullopt}}}}),
                 kFat3,
                 NitroFsIndex{{"/a", {0x100, 0x10, 0}}, {"/b", {0x200, 1, 1}}, {"/sub/c", {0x300, 0, 2}}}},
        WalkCase{"RootSubTableAtTheEndIsEmpty", with_root_offset(build_fnt({{0, {{"a", std::nullopt}}}}), 10), kFat3,
                 NitroFsIndex{}},
        WalkCase{"RootSubTableBeyondTheEndIsEmpty", with_root_offset(build_fnt({{0, {{"a", std::nullopt}}}}), 0xFFFFFFFF),
                 kFat3, NitroFsIndex{}},
        WalkCase{"DirectoryIdBeyondTheTable", build_fnt({{0, {{"sub", 0xF001}}}}), kFat3,
                 fnt_error("FNT directory index 0xf001 out of bounds")},
        WalkCase{"DirectoryIdTextIsTheStoredId", build_fnt({{0, {{"sub", 0x0123}}}}), kFat3,
                 fnt_error("FNT directory index 0x123 out of bounds")},
        WalkCase{"TruncatedName", [] {
                     Bytes fnt = build_fnt({{0, {{"abc", std::nullopt}}}});
                     // 13 bytes become 11, so the length byte still says 3 while only "ab"
                     // follows.
                     fnt.resize(fnt.size() - 2);  // drops "c" and the terminator
                     return fnt;
                 }(),
                 kFat3, fnt_error("truncated FNT entry name")},
        WalkCase{"TruncatedSubdirectoryId", [] {
                     Bytes fnt = build_fnt({{0, {{"sub", 0xF000}}}});
                     // The two bytes removed are the terminator and the high half of the id.
                     fnt.resize(fnt.size() - 2);  // keeps one byte of the id
                     return fnt;
                 }(),
                 kFat3, fnt_error("truncated FNT subdirectory ID")},
        WalkCase{"SelfReference", build_fnt({{0, {{"me", 0xF000}}}}), kFat3,
                 fnt_error("directory recursion depth exceeded 16")},
        WalkCase{"AncestorReference", build_fnt({{0, {{"down", 0xF001}}}, {0, {{"up", 0xF000}}}}), kFat3,
                 fnt_error("directory recursion depth exceeded 16")},
        WalkCase{"SeventeenLevelsAllowed", chain_fnt(17), kFat3, NitroFsIndex{{chain_path(17), {0x100, 0x10, 0}}}},
        WalkCase{"EighteenLevelsTooDeep", chain_fnt(18), kFat3, fnt_error("directory recursion depth exceeded 16")},
        WalkCase{"InvalidUtf8NameIsReplaced", build_fnt({{0, {{"a\xFF" "b\xC3", std::nullopt}}}}), kFat3,
                 NitroFsIndex{{"/a\xEF\xBF\xBD" "b\xEF\xBF\xBD", {0x100, 0x10, 0}}}},
        WalkCase{"BadFatEntriesLeftOut",
                 build_fnt({{0, {{"ok", std::nullopt}, {"reversed", std::nullopt}, {"beyond", std::nullopt},
                                 {"fine", std::nullopt}, {"no_fat_entry", std::nullopt}}}}),
                 build_fat({{0x10, 0x20}, {0x30, 0x2F}, {0x40, kImageLength + 1}, {0x50, kImageLength}}),
                 NitroFsIndex{{"/ok", {0x10, 0x10, 0}}, {"/fine", {0x50, kImageLength - 0x50, 3}}}},
        WalkCase{"FirstFileIdFfffSticks",
                 build_fnt({{0xFFFF, {{"x", std::nullopt}, {"y", std::nullopt}}}}),
                 [] {
                     // A FAT of 65,536 entries, so that the highest id has one. The id after
                     // 0xFFFF must stay there: if it wrapped to 0, "/y" would get the empty range
                     // of entry 0 instead of 0x40 to 0x44.
                     std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges(0x10000, {0, 0});
                     ranges[0xFFFF] = {0x40, 0x44};
                     return build_fat(ranges);
                 }(),
                 NitroFsIndex{{"/x", {0x40, 4, 0xFFFF}}, {"/y", {0x40, 4, 0xFFFF}}}},
        WalkCase{"SameNameTwiceKeepsTheLater", build_fnt({{0, {{"x", std::nullopt}, {"x", std::nullopt}}}}), kFat3,
                 NitroFsIndex{{"/x", {0x200, 1, 1}}}}),
    [](const auto& info) { return info.param.name; });

// A directory listed many times is walked each time: a tiny FNT in which every level lists the next
// `fan_out` times would demand fan_out^depth walks. The walk gives up with our bound instead.
Bytes fan_out_fnt(unsigned levels, unsigned fan_out, const std::string& name) {
    // All entries of a level share one name and one target, so the walks multiply while the paths
    // stay the same few.
    std::vector<FntDirectory> dirs(levels);
    for (unsigned k = 0; k + 1 < levels; ++k) {
        dirs[k].entries.assign(fan_out, FntEntry{name, static_cast<std::uint16_t>(0xF000 + k + 1)});
    }
    dirs.back().entries = {{"f", std::nullopt}};
    return build_fnt(dirs);
}

TEST(NitroFsWalkBound, RepeatedSubdirectoriesStopAtTheEntryBound) {
    const Bytes fnt = fan_out_fnt(17, 8, "d");
    // The table takes 17 * 8 bytes of records, 16 lists of 8 * 4 + 1 bytes and a last list of 3,
    // together 667 bytes, yet it asks for 8^16 walks of the deepest directory.
    ASSERT_LT(fnt.size(), 700u);
    EXPECT_EQ(walk_root(fnt, kFat3).error(), fnt_error("FNT walk visits more than 1000000 entries"));
}

TEST(NitroFsWalkBound, LongRepeatedPathsStopAtThePathBound) {
    // 127 is the longest name the length byte can express. Each level adds 128 bytes with its
    // slash, up to 16 * 128 = 2,048, so some 33,000 of the deepest paths use up 67,108,864 bytes,
    // long before a million entries are visited.
    const Bytes fnt = fan_out_fnt(17, 4, std::string(127, 'n'));
    EXPECT_EQ(walk_root(fnt, kFat3).error(), fnt_error("FNT walk builds more than 67108864 bytes of paths"));
}

TEST(NitroFsWalkBound, ModestRepetitionStillWalks) {
    // 4^8 = 65,536 leaf directories, each with its file, all under the same few names.
    const auto index = walk_root(fan_out_fnt(9, 4, "d"), kFat3);
    ASSERT_TRUE(index.has_value()) << rom_error_display(index.error());
    // Every leaf yields the same path, so the many visits collapse into a single entry.
    EXPECT_EQ(*index, (NitroFsIndex{{"/d/d/d/d/d/d/d/d/f", {0x100, 0x10, 0}}}));
}

// Three walks together exceed 1,000,000 entries, so a count that carried over from call to call
// would make the last one fail.
TEST(NitroFsWalkBound, EachCallHasItsOwnBound) {
    const Bytes fnt = fan_out_fnt(9, 5, "d");  // 5^8 = 390,625 leaves, about 490,000 entries per walk
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(walk_root(fnt, kFat3).has_value()) << call;
}

// Random table bytes must give an index or an error, never a read outside the tables (run under the
// address sanitizer to see that).
TEST(NitroFsWalk, RandomTablesFailCleanly) {
    // The fixed seed repeats the same 3000 rounds on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // The two directories refer to each other, so before any change the walk ends at the depth
        // limit; altered bytes may turn that into other errors or a success, and both outcomes are
        // accepted.
        Bytes fnt = build_fnt({{0, {{"a", std::nullopt}, {"s", 0xF001}}}, {1, {{"b", std::nullopt}, {"u", 0xF000}}}});
        for (int flips = 0; flips < 3; ++flips) fnt[rng() % fnt.size()] = static_cast<std::uint8_t>(rng());
        // Leaves between 8 bytes and the full length, so the root's record is always whole while
        // lists and names may be cut anywhere.
        fnt.resize(8 + rng() % (fnt.size() - 7));
        Bytes fat = kFat3;
        // Any length from 0 to 24, including ones that split a FAT entry.
        fat.resize(rng() % (fat.size() + 1));
        const auto got = walk_root(fnt, fat);
        if (!got) {
            EXPECT_EQ(got.error().kind(), RomExtractorError::Kind::CorruptContainer);
        }
    }
}

// --- Lossy UTF-8 names. ---

struct Utf8Case {
    std::string input;
    std::string expected;
};

class LossyUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// One replacement character stands for each ill-formed subpart, not for each byte. E6 97 is the
// valid start of a longer sequence and gives one, while in ED A0 80 the second byte can never
// follow ED, so each of the three bytes is replaced on its own.
TEST_P(LossyUtf8, ReplacesEachIllFormedSubpart) {
    const Bytes in = bytes_of(GetParam().input);
    EXPECT_EQ(decode_utf8_lossy(in), GetParam().expected);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string kFffd = "\xEF\xBF\xBD";

// The cases cover a lone continuation byte, an overlong form, a surrogate, a value above U+10FFFF
// and sequences cut short. After the cut sequence E6 97 the "x" must survive, since it starts a
// new character.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LossyUtf8,
    ::testing::Values(Utf8Case{"plain", "plain"}, Utf8Case{"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
                      Utf8Case{"\x80", kFffd}, Utf8Case{"\xC0\x80", kFffd + kFffd},
                      Utf8Case{"\xE6\x97", kFffd}, Utf8Case{"\xE6\x97x", kFffd + "x"},
                      Utf8Case{"\xED\xA0\x80", kFffd + kFffd + kFffd}, Utf8Case{"\xE0\x80\x80", kFffd + kFffd + kFffd},
                      Utf8Case{"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
                      Utf8Case{"\xF0\x9F\x98", kFffd}, Utf8Case{"\xFF\xFE", kFffd + kFffd}));

}  // namespace
}  // namespace varnok
