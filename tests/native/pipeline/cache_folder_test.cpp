/*
 * Tests the cache folder functions against a real temporary folder: where the root lies, how files
 * are written with their parents, and when read_existing_lock accepts a cache. The lock cases all
 * start from a complete cache made by write_ready_cache, apply one change to the disk and check
 * only whether a manifest still comes back. Together they pin down both what makes a cache
 * unusable and what is deliberately tolerated.
 */
#include "pipeline/cache_folder.hpp"

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;
using pipeline_test::sample_manifest;
using pipeline_test::TempDir;

// Binary mode keeps line ends as they are on disk. A file that can't be opened reads as an empty
// string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parents itself instead of calling write_file_with_parents, so the setup doesn't rest
// on the function under test.
void write_text(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CacheFolderTest, RootIsRomCacheV1UnderTheDataFolderAndIsNotCreated) {
    TempDir dir;
    EXPECT_EQ(cache_root(dir.path()), dir.path() / "rom-cache" / "v1");
    // cache_root only computes a path. Asking for it must leave the data folder untouched.
    EXPECT_FALSE(fs::exists(dir.path() / "rom-cache"));
}

TEST(CacheFolderTest, WriteCreatesEveryMissingParentFolderFirst) {
    TempDir dir;
    const auto root = cache_root(dir.path());
    const Bytes bytes{'R', 'I', 'F', 'F', 0, 1, 2};
    ASSERT_TRUE(write_file_with_parents(root / "sprites/battle/1_front.webp", bytes));
    EXPECT_TRUE(fs::is_directory(root / "sprites"));
    EXPECT_TRUE(fs::is_directory(root / "sprites/battle"));
    // The content contains a zero byte, so the expected string needs its length of 7. Without it
    // the literal would end after "RIFF".
    EXPECT_EQ(read_text(root / "sprites/battle/1_front.webp"), std::string("RIFF\0\1\2", 7));
}

TEST(CacheFolderTest, WriteTruncatesALongerFile) {
    TempDir dir;
    const auto path = dir.path() / "a.bin";
    // The old content has to be longer than the new one. Without truncation the file would read
    // "newuch longer earlier content".
    write_text(path, "a much longer earlier content");
    ASSERT_TRUE(write_file_with_parents(path, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(read_text(path), "new");
}

// An empty buffer still has to create the file and its missing parent folder.
TEST(CacheFolderTest, WriteOfAnEmptyBufferLeavesAnEmptyFile) {
    TempDir dir;
    const auto path = dir.path() / "x/empty.json";
    ASSERT_TRUE(write_file_with_parents(path, Bytes{}));
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

// Provokes two different failures: a parent path that runs through a plain file, and a target that
// is itself a folder. The expected texts come from std::make_error_code, so the test doesn't
// hard-code the platform's wording.
TEST(CacheFolderTest, WriteFailuresAreIoWithThePlatformText) {
    TempDir dir;
    write_text(dir.path() / "plain", "file, not a folder");
    fs::create_directories(dir.path() / "folder");

    const auto under_file = write_file_with_parents(dir.path() / "plain/sub/a.webp", Bytes{1});
    ASSERT_FALSE(under_file);
    EXPECT_EQ(under_file.error(), RomExtractorError::io(std::make_error_code(std::errc::not_a_directory).message()));

    const auto onto_folder = write_file_with_parents(dir.path() / "folder", Bytes{1});
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error(), RomExtractorError::io(std::make_error_code(std::errc::is_a_directory).message()));
}

// A cache as a finished bake leaves it: manifest file plus the sample atlas pair.
void write_ready_cache(const fs::path& data_dir) {
    const auto root = cache_root(data_dir);
    // The indented form is what the text edits in the cases below rely on. The atlas files hold
    // plain words, which is enough because their content is not examined.
    write_text(root / "cache-lock.json", pipeline_test::text_of(serialize_manifest_indented(sample_manifest())));
    write_text(root / "maps/velmora/general__corvin_town_bottom.webp", "bottom");
    write_text(root / "maps/velmora/general__corvin_town_top.webp", "top");
}

// Starts from a new sample manifest, not from the one on disk, so the given change is the only
// difference from the ready cache.
void rewrite_manifest(const fs::path& data_dir, const std::function<void(CacheLockManifest&)>& change) {
    auto manifest = sample_manifest();
    change(manifest);
    write_text(cache_root(data_dir) / "cache-lock.json", pipeline_test::text_of(serialize_manifest_indented(manifest)));
}

TEST(CacheFolderTest, ReadyCacheReadsBackTheManifestAsWritten) {
    TempDir dir;
    write_ready_cache(dir.path());
    const auto lock = read_existing_lock(dir.path());
    ASSERT_TRUE(lock);
    EXPECT_EQ(*lock, sample_manifest());
}

TEST(CacheFolderTest, MissingRootReadsAsNoneAndIsNotCreated) {
    TempDir dir;
    EXPECT_FALSE(read_existing_lock(dir.path()));
    // Looking for a lock is read-only: a missing cache must not come into being through the
    // question.
    EXPECT_FALSE(fs::exists(dir.path() / "rom-cache"));
}

struct LockCase {
    std::string name;
    // Receives both folders because rewrite_manifest takes the data folder, while the cases that
    // touch single files work below the cache root.
    std::function<void(const fs::path& root, const fs::path& data_dir)> change;
    bool ready;
};

// Prints the case name, since the std::function member has no readable form in a failure message.
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class ReadExistingLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(ReadExistingLockTest, DecidesFromTheDiskAlone) {
    TempDir dir;
    write_ready_cache(dir.path());
    GetParam().change(cache_root(dir.path()), dir.path());
    EXPECT_EQ(read_existing_lock(dir.path()).has_value(), GetParam().ready);
}

const fs::path kManifest = "cache-lock.json";
const fs::path kBottom = "maps/velmora/general__corvin_town_bottom.webp";

// The cases show the limits of a usable lock. The version must be 1, ready must be true and no
// slot may be missing. The bottom atlas path must exist, while the top atlas is not required.
// Whitespace after the JSON is accepted, but a comment or a second document is not. A lock that
// exists only under its temporary name doesn't count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadExistingLockTest,
    ::testing::Values(
        LockCase{"NotReady", [](auto&, auto& d) { rewrite_manifest(d, [](auto& m) { m.ready = false; }); }, false},
        LockCase{"Version2", [](auto&, auto& d) { rewrite_manifest(d, [](auto& m) { m.extractorVersion = 2; }); },
                 false},
        LockCase{"Version0", [](auto&, auto& d) { rewrite_manifest(d, [](auto& m) { m.extractorVersion = 0; }); },
                 false},
        LockCase{"LacksSlot4",
                 [](auto&, auto& d) { rewrite_manifest(d, [](auto& m) { m.slots.erase(RomSlotId::Slot4MerrowTallis); }); },
                 false},
        LockCase{"NoSlots", [](auto&, auto& d) { rewrite_manifest(d, [](auto& m) { m.slots.clear(); }); }, false},
        LockCase{"SlotRecordsAreNotCompared",
                 [](auto&, auto& d) {
                     // Only the record's own slotId changes. The map key stays, so the set of
                     // slots is still complete.
                     rewrite_manifest(d, [](auto& m) { m.slots[RomSlotId::Slot2Quessen].slotId = RomSlotId::Slot5Ossery; });
                 },
                 true},
        LockCase{"BottomAtlasDeleted", [](auto& r, auto&) { fs::remove(r / kBottom); }, false},
        LockCase{"BottomAtlasIsAFolder",
                 [](auto& r, auto&) {
                     // A folder at the atlas path still counts, so the check is for existence and
                     // not for a regular file.
                     fs::remove(r / kBottom);
                     fs::create_directories(r / kBottom);
                 },
                 true},
        LockCase{"TopAtlasDeleted", [](auto& r, auto&) { fs::remove(r / "maps/velmora/general__corvin_town_top.webp"); },
                 true},
        LockCase{"CompactFormReads",
                 [](auto& r, auto&) { write_text(r / kManifest, pipeline_test::text_of(serialize_manifest(sample_manifest()))); },
                 true},
        LockCase{"TrailingLineBreaks", [](auto& r, auto&) { std::ofstream(r / kManifest, std::ios::app) << "\r\n\t \n"; },
                 true},
        LockCase{"TrailingText", [](auto& r, auto&) { std::ofstream(r / kManifest, std::ios::app) << "\n// done"; },
                 false},
        LockCase{"SecondDocument", [](auto& r, auto&) { std::ofstream(r / kManifest, std::ios::app) << "{}"; }, false},
        LockCase{"UnknownKeysInside",
                 [](auto& r, auto&) {
                     auto text = read_text(r / kManifest);
                     // Position 1 is right after the opening brace, so the unknown member comes
                     // first. It holds a nested object, an array and null, so the reader has to
                     // skip a whole value of any shape.
                     text.insert(1, "\"note\": {\"by\": [1, 2.5, null]},\n  ");
                     write_text(r / kManifest, text);
                 },
                 true},
        LockCase{"UnknownSlotKey",
                 [](auto& r, auto&) {
                     auto text = read_text(r / kManifest);
                     // The search text is 17 characters long, and its ": {" ending makes it match
                     // the map key and not a slotId value. The entry count stays the same, but one
                     // key is unknown and slot 5 is gone.
                     text.replace(text.find("\"slot5_ossery\": {"), 17, "\"slot6_other\": {");
                     write_text(r / kManifest, text);
                 },
                 false},
        LockCase{"EmptyFile", [](auto& r, auto&) { write_text(r / kManifest, ""); }, false},
        LockCase{"ManifestIsAFolder",
                 [](auto& r, auto&) {
                     // The file has to go first, because create_directories can't make a folder
                     // where a regular file stands.
                     fs::remove(r / kManifest);
                     fs::create_directories(r / kManifest);
                 },
                 false},
        LockCase{"OnlyTheTemporaryFile",
                 [](auto& r, auto&) { fs::rename(r / kManifest, r / "cache-lock.json.tmp"); }, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
