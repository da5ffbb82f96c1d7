// The bake's encoder threads change nothing that can be seen: the same files, events and answer
// with one thread or eight, events only after the files they report, and the first failure in
// slot order whatever thread meets it first.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "bake_test_support.hpp"
#include "fixtures/nitro2d_writer.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/record_json.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

// Battle and follower events arrive at species 50 and 60, so 60 species give two events for each
// and leave ten species after the first one in which a failure can be placed.
constexpr std::uint16_t kSpecies = 60;
constexpr fixtures::SampleSetSize kSize{kSpecies, kSpecies};
constexpr PipelineConfig kConfig{43, 17, kSpecies, kSpecies, true};
// Positions within the 20 archive entries that each battle species owns.
constexpr std::uint64_t kBackSprite = 9;
constexpr std::uint64_t kNormalPalette = 18;

using FolderBytes = std::map<std::string, Bytes>;

// Keys are paths relative to the root, so bakes in different temporary folders can be compared
// directly.
FolderBytes folder_bytes(const std::filesystem::path& root) {
    FolderBytes bytes;
    for (const auto& file : bake_test::files_under(root)) bytes.emplace(file, bake_test::read_file(root / file));
    return bytes;
}

// The last files written before the event, which must be complete when it arrives.
std::vector<std::string> last_files_reported(const RomBakeProgress& event) {
    const std::uint64_t s = event.completedUnits;
    // The two map stages are recognised by their overall percentage; battle and follower events
    // are recognised by slot, with the completed units giving the species number.
    if (event.overallPercent == 16) return {"maps/velmora/building__generic_building_2_top.webp"};
    if (event.overallPercent == 28) return {"maps/dresk/general_top.webp"};
    // A slot 3 event with no completed species names no sprite files.
    if (event.slotId == RomSlotId::Slot3DurnSellor && s > 0) {
        return {fmt::format("sprites/battle/{}_front_shiny.webp", s), fmt::format("sprites/battle/{}_back_shiny.webp", s)};
    }
    if (event.slotId == RomSlotId::Slot4MerrowTallis) return {fmt::format("sprites/follower/{}_shiny.webp", s)};
    return {};
}

struct Bake {
    RomResult<CacheLockManifest> answer;
    std::vector<RomBakeProgress> events;
    FolderBytes folder;
    FolderBytes reported;  // the last files of each event as they were when it arrived
};

// Runs one bake and keeps all that an observer could see of it. The folder is read after the bake
// returns, whether it succeeded or failed.
Bake bake_with(const std::map<RomSlotId, Bytes>& images, unsigned encoder_threads, const std::filesystem::path& base) {
    Bake bake;
    bake_test::CallLog log;
    const auto root = cache_root(base);
    bake.answer = bake_all_slots(
        base, kConfig, bake_test::logging_opener(images, log),
        [&](RomBakeProgress event) {
            // The read happens inside the callback, so a file that is still being written would be
            // recorded with missing or partial bytes and differ from the finished one later.
            for (const auto& file : last_files_reported(event)) bake.reported[file] = bake_test::read_file(root / file);
            bake.events.push_back(std::move(event));
        },
        encoder_threads);
    bake.folder = folder_bytes(root);
    return bake;
}

class BakeEncodersTest : public ::testing::Test {
protected:
    std::map<RomSlotId, Bytes> images_ = bake_test::reduced_sample_images(kSize);
};

TEST_F(BakeEncodersTest, OneAndEightThreadsBakeTheSameFolder) {
    pipeline_test::TempDir one_dir;
    pipeline_test::TempDir eight_dir;
    const Bake one = bake_with(images_, 1, one_dir.path());
    const Bake eight = bake_with(images_, 8, eight_dir.path());
    ASSERT_TRUE(one.answer.has_value()) << rom_error_display(one.answer.error());
    ASSERT_TRUE(eight.answer.has_value()) << rom_error_display(eight.answer.error());

    EXPECT_EQ(*one.answer, *eight.answer);
    EXPECT_EQ(one.events, eight.events);
    EXPECT_EQ(one.events.size(), 11u);
    ASSERT_EQ(one.folder.size(), eight.folder.size());
    EXPECT_TRUE(one.folder == eight.folder);
    // Two map files, two battle events with two files each, and two follower events with one file
    // each: 8 in all. The count shows that the loop below does not pass for lack of entries.
    ASSERT_EQ(eight.reported.size(), 2u + 2 * 2 + 2);
    for (const auto& [file, bytes] : eight.reported) EXPECT_TRUE(bytes == one.folder.at(file)) << file;
}

// What a case spoils: a battle entry replaced, or a directory where the bake will write a file.
struct Spoil {
    // An empty blocked_file means that the entry at species and offset is replaced; otherwise the
    // other fields are ignored.
    std::uint16_t species = 0;
    std::uint64_t offset = 0;
    Bytes entry;
    std::string blocked_file;
};

// A sprite that decodes but is wider than WebP allows, so that only its encoding fails.
Spoil too_wide(std::uint16_t species) {
    // 2049 tiles of 8 pixels make a row 16392 pixels wide, above WebP's limit of 16383. A tile
    // takes 32 bytes at four bits per pixel, hence the data size.
    return {species, kBackSprite, fixtures::build_ncgr_raw({1, 2049, 3, 0}, Bytes(2049 * 32, 0x11)), {}};
}
// The bytes lack the palette file's magic, so this fails while decoding, before anything reaches
// an encoder.
Spoil bad_palette(std::uint16_t species) { return {species, kNormalPalette, Bytes(64, 0x5A), {}}; }
Spoil blocked(std::string file) { return {0, 0, {}, std::move(file)}; }

const RomExtractorError kTooWide = RomExtractorError::webp_encode("picture has invalid width/height");
// Opening a directory for writing reports EISDIR, which is what a blocked file runs into.
const RomExtractorError kBlocked = rom_error_from_io(std::error_code(EISDIR, std::generic_category()));

struct FailureCase {
    const char* label;
    std::vector<Spoil> spoils;
    RomExtractorError expected;
};

// GoogleTest finds this by argument lookup and prints the label instead of a dump of the case's
// bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

class BakeEncoderFailureTest : public BakeEncodersTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BakeEncoderFailureTest, TheFirstFailureInSlotOrderEndsTheBake) {
    pipeline_test::TempDir dir;
    const auto root = cache_root(dir.path());
    // Seeds an older cache that reads as ready, so that the missing manifest at the end is the
    // failed bake's doing. The check on read_existing_lock below confirms this starting point.
    ASSERT_TRUE(write_file_with_parents(root / "cache-lock.json",
                                        serialize_manifest_indented(pipeline_test::sample_manifest())));
    ASSERT_TRUE(write_file_with_parents(root / "maps/velmora/general__corvin_town_bottom.webp", Bytes(64, 1)));
    ASSERT_TRUE(read_existing_lock(dir.path()).has_value());

    std::vector<Bytes> entries = fixtures::sample_battle_sprite_entries(kSpecies);
    for (const Spoil& spoil : GetParam().spoils) {
        // For example, species 60 with the back sprite replaces entry 60 * 20 + 9 = 1209.
        if (spoil.blocked_file.empty()) entries[spoil.species * 20 + spoil.offset] = spoil.entry;
        else std::filesystem::create_directories(root / spoil.blocked_file);
    }
    images_[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(entries, kSpecies);

    const Bake failed = bake_with(images_, 8, dir.path());
    ASSERT_FALSE(failed.answer.has_value());
    EXPECT_EQ(failed.answer.error(), GetParam().expected);
    EXPECT_FALSE(failed.folder.contains("cache-lock.json"));
    EXPECT_FALSE(failed.folder.contains("sprites/battle/oam-metadata.json"));
    EXPECT_EQ(read_existing_lock(dir.path()), std::nullopt);
    ASSERT_FALSE(failed.events.empty());
    // Species 58 is the earliest one spoiled, so the event for 50 has been sent and the one for 60
    // must not follow.
    EXPECT_EQ(failed.events.back(), battle_species_event(50, kSpecies));
    // Species 57 comes before every spoiled one, so its files must be written even though later
    // species fail.
    EXPECT_TRUE(failed.folder.contains("sprites/battle/57_back_shiny.webp"));
}

// The expected error belongs to the lowest spoiled species, not to the kind of failure. With 59
// too wide and 60 given a bad palette, the decoding error may turn up while 59 is still being
// encoded, yet 59's error is the answer. The last two cases swap a write failure and an encoder
// failure to show that neither kind takes precedence.
INSTANTIATE_TEST_SUITE_P(
    Failures, BakeEncoderFailureTest,
    ::testing::Values(FailureCase{"late_encoder_failure", {too_wide(60)}, kTooWide},
                      FailureCase{"encoder_failure_then_bad_palette", {too_wide(59), bad_palette(60)}, kTooWide},
                      FailureCase{"write_failure_then_encoder_failure",
                                  {blocked("sprites/battle/58_back.webp"), too_wide(59)},
                                  kBlocked},
                      FailureCase{"encoder_failure_then_write_failure",
                                  {too_wide(58), blocked("sprites/battle/59_back.webp")},
                                  kTooWide}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varnok
