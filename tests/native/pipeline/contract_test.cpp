// Golden JSON files in tests/contract/ that the web tests read: the native writers' exact output.
// After an intended change of a form, refresh them with
//   VARNOK_UPDATE_CONTRACT=1 native_tests --gtest_filter='ContractTest.*'
// and commit the rewritten files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "error/rom_extractor_error.hpp"
#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;
using pipeline_test::text_of;

// VARNOK_SOURCE_DIR wins when set. Otherwise the root is three folders above this source file,
// taken from __FILE__; if the compiler was given a relative path, that depends on the working
// directory. lexically_normal removes the ".." parts as text, without touching the disk.
fs::path contract_dir() {
    const char* source = std::getenv("VARNOK_SOURCE_DIR");
    const fs::path root = source ? fs::path(source) : fs::path(__FILE__).parent_path() / "../../..";
    return (root / "tests/contract").lexically_normal();
}

// Only the exact value "1" switches to writing. An unset variable, "0" or "true" leaves the test
// comparing.
bool updating() {
    const char* flag = std::getenv("VARNOK_UPDATE_CONTRACT");
    return flag && std::string(flag) == "1";
}

// Derives the name from the error code: underscores become hyphens and letters become lower case,
// so "A_B" would give "rom-error-a-b.json". The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
std::string error_file_name(const RomExtractorError& error) {
    std::string name = error.code();
    for (auto& c : name) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "rom-error-" + name + ".json";
}

// File name and exact content, written by the native writers.
std::vector<std::pair<std::string, std::string>> contract_files() {
    // One manifest serves both the manifest file and the cache state file, so the two show the
    // same data.
    const auto manifest = pipeline_test::sample_manifest();
    std::vector<std::pair<std::string, std::string>> files{
        {"verified-slot-record.json",
         text_of(serialize_verified_record(pipeline_test::sample_record(RomSlotId::Slot3DurnSellor)))},
        {"cache-lock-manifest.json", text_of(serialize_manifest(manifest))},
        {"rom-bake-progress.json",
         text_of(serialize_bake_progress(
             {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#050/649)", 50, 649, 30}))},
        {"rom-cache-state.json",
         text_of(serialize_rom_cache_state({1, "/home/kesh/.local/share/game-varnok/rom-cache/v1", manifest}))},
    };
    // Holds one error for each file. A new kind needs an entry here and a higher count in
    // EveryErrorKindHasItsFile.
    const std::vector<RomExtractorError> errors{
        RomExtractorError::io("No such file or directory"),
        RomExtractorError::stream_too_small(300),
        RomExtractorError::invalid_game_code(),
        RomExtractorError::wrong_slot_game_code("slot3_durn_sellor", "XDN/XDS", "ZMWE"),
        RomExtractorError::hack_rom_graphics_tampered("slot3_durn_sellor",
                                                      "/a/0/0/4 entry count 12999 below required threshold 13000"),
        RomExtractorError::corrupt_compression("LZ10 back-reference before the start of the output"),
        RomExtractorError::corrupt_container("NARC", "missing GMIF chunk magic"),
        RomExtractorError::webp_encode("picture of 0 by 16 pixels"),
        RomExtractorError::path_traversal_blocked("../../secret.txt"),
    };
    // The file name depends on the code alone, so two errors with the same code would claim the
    // same file.
    for (const auto& error : errors) files.emplace_back(error_file_name(error), serialize_rom_error(error).dump());
    return files;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ContractTest, CommittedFilesAreWhatTheWritersProduce) {
    const auto dir = contract_dir();
    for (const auto& [name, content] : contract_files()) {
        const auto path = dir / name;
        if (updating()) {
            // Update mode replaces the file and skips the comparison. The contract folder has to
            // exist already, since ofstream creates files but not folders.
            std::ofstream(path, std::ios::binary) << content;
            continue;
        }
        // A missing file ends the test at once, whereas a difference below is only recorded, so
        // one run lists every file that differs.
        ASSERT_TRUE(fs::exists(path)) << path << " is missing; refresh with VARNOK_UPDATE_CONTRACT=1";
        // The comparison is byte for byte, so even a line break added at the end of a committed
        // file makes it fail.
        EXPECT_EQ(read_file(path), content) << path << " differs; refresh with VARNOK_UPDATE_CONTRACT=1";
    }
}

// Counts entries by name prefix and never touches the disk. The 9 is a literal that must follow
// the list in contract_files.
TEST(ContractTest, EveryErrorKindHasItsFile) {
    std::size_t error_files = 0;
    for (const auto& [name, content] : contract_files()) error_files += name.starts_with("rom-error-") ? 1 : 0;
    EXPECT_EQ(error_files, 9u);
}

}  // namespace
}  // namespace varnok
