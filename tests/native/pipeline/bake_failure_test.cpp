/*
 * Spoils one part of the sample ROM images at a time, bakes them, and checks the answer together
 * with what is left on disk. Some damage ends the bake and leaves no manifest, so the cache does
 * not read as ready, while files of earlier stages stay. Other damage only costs the files made
 * from it, and the bake still succeeds. The fixture holds the images, a temporary folder and a log
 * shared by the ROM opener and the progress callback, so a test changes the images first, bakes,
 * and then reads the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bake_test_support.hpp"
#include "containers/gba/tileset_table.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/record_json.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

using bake_test::files_starting_with;
using bake_test::files_under;

// The images and the configuration agree on 4 battle species and 5 follower species. A test that
// changes one of them has to consider the other.
constexpr fixtures::SampleSetSize kReduced{4, 5};
constexpr PipelineConfig kReducedConfig{43, 17, 4, 5, false};
// Carries no known magic, so a container parser rejects it at the header.
const Bytes kGarbage(64, 0x5A);

class BakeFailureTest : public ::testing::Test {
protected:
    std::map<RomSlotId, Bytes> images_ = bake_test::reduced_sample_images(kReduced);

    // The opener and the progress callback write to the same log_, which makes the order of opens,
    // closes and events comparable as one list.
    RomResult<CacheLockManifest> bake(const PipelineConfig& config = kReducedConfig) {
        return bake_all_slots(dir_.path(), config, bake_test::logging_opener(images_, log_),
                              bake_test::recording_progress(events_, log_));
    }
    std::filesystem::path root() const { return cache_root(dir_.path()); }
    std::set<std::string> files() const { return files_under(root()); }
    bool has(const std::string& relative) const { return std::filesystem::exists(root() / relative); }

    pipeline_test::TempDir dir_;
    bake_test::CallLog log_;
    std::vector<RomBakeProgress> events_;
};

TEST_F(BakeFailureTest, Slot3VerificationFailureKeepsSlots1And2AndNoManifest) {
    Bytes& slot3 = images_.at(RomSlotId::Slot3DurnSellor);
    // A DS header keeps its four-letter game code at 0x0C. The rest of the image stays valid, so
    // only the game code check can fail.
    std::copy_n("ZMWE", 4, slot3.begin() + 0x0C);

    const auto result = bake();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::wrong_slot_game_code("slot3_durn_sellor", "XDN/XDS", "ZMWE"));
    EXPECT_EQ(files_starting_with(files(), "maps/velmora/").size(), 20u);
    EXPECT_TRUE(has("maps/dresk/general_top.webp"));
    EXPECT_TRUE(files_starting_with(files(), "sprites/battle/").empty());
    EXPECT_FALSE(has("cache-lock.json"));
    EXPECT_EQ(read_existing_lock(dir_.path()), std::nullopt);
    // Each ROM is closed before the next is opened, and slot 3 is closed even though its
    // verification fails. No event follows the failure.
    EXPECT_EQ(log_, (bake_test::CallLog{"event 4", "open slot1_tovasi", "close slot1_tovasi", "event 16", "event 20",
                                         "open slot2_quessen", "close slot2_quessen", "event 28",
                                         "open slot3_durn_sellor", "close slot3_durn_sellor"}));
}

TEST_F(BakeFailureTest, CorruptNormalPaletteEndsTheBakeEvenWithoutSprites) {
    std::vector<Bytes> entries = fixtures::sample_battle_sprite_entries(4);
    // With entries 0 and 9 empty, species 2 has neither a front nor a back sprite to colour. Its
    // normal palette, entry 2 * 20 + 18 = 58, is decoded all the same, so the damage there still
    // ends the bake.
    entries[2 * 20 + 0].clear();
    entries[2 * 20 + 9].clear();
    entries[2 * 20 + 18] = kGarbage;
    images_[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(entries, 4);

    const auto result = bake();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::corrupt_container("NCLR", "missing RLCN/TTLP magic"));
    // Species 1 was finished before species 2 failed, and its four files are not rolled back.
    EXPECT_EQ(files_starting_with(files(), "sprites/battle/"),
              (std::set<std::string>{"sprites/battle/1_back.webp", "sprites/battle/1_back_shiny.webp",
                                     "sprites/battle/1_front.webp", "sprites/battle/1_front_shiny.webp"}));
    EXPECT_FALSE(has("cache-lock.json"));
    EXPECT_EQ(log_.back(), "close slot3_durn_sellor");
}

TEST_F(BakeFailureTest, CorruptFrontSpriteEndsTheBake) {
    std::vector<Bytes> entries = fixtures::sample_battle_sprite_entries(4);
    // Entry 9 feeds the back pictures, which come after the front ones: 1_front_shiny.webp is
    // already written when the error ends the bake, and 1_back.webp is not.
    entries[1 * 20 + 9] = kGarbage;
    images_[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(entries, 4);

    const auto result = bake();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::corrupt_container("NCGR", "missing RGCN/RAHC magic"));
    EXPECT_TRUE(has("sprites/battle/1_front_shiny.webp"));
    EXPECT_FALSE(has("sprites/battle/1_back.webp"));
}

TEST_F(BakeFailureTest, CorruptFemaleEntriesOnlySkipTheirFiles) {
    std::vector<Bytes> battle = fixtures::sample_battle_sprite_entries(4);
    // Entry 1 is the female front sprite. Unlike the sprites in entries 0 and 9 it is optional, so
    // damage skips its two files, and the female back picture is still made.
    battle[3 * 20 + 1] = kGarbage;
    images_[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(battle, 4);
    std::vector<Bytes> followers = fixtures::sample_follower_entries(5);
    followers[300] = kGarbage;  // species 3's female sprite
    images_[RomSlotId::Slot4MerrowTallis] = fixtures::sample_slot4_image(followers);

    const auto result = bake();
    ASSERT_TRUE(result.has_value()) << rom_error_display(result.error());
    EXPECT_FALSE(has("sprites/battle/3_front_female.webp"));
    EXPECT_FALSE(has("sprites/battle/3_front_female_shiny.webp"));
    EXPECT_TRUE(has("sprites/battle/3_back_female.webp"));
    EXPECT_TRUE(has("sprites/follower/3_normal.webp"));
    EXPECT_TRUE(has("sprites/follower/3_shiny.webp"));
    EXPECT_FALSE(has("sprites/follower/3_female_normal.webp"));
    // A species counts once its normal sprite is baked; the lost female sprite of species 3 does
    // not lower the number.
    EXPECT_EQ(result->assetCounts.followerSpritesSpecies, 5u);

    const Bytes text = bake_test::read_file(root() / "sprites/battle/oam-metadata.json");
    const auto metadata = nlohmann::json::parse(text.begin(), text.end());
    // The flag stays true although the female front files were not written, so a reader of the
    // metadata cannot take it as proof that those files exist.
    EXPECT_EQ(metadata.at("3").at("hasFemaleVariant"), true);
}

TEST_F(BakeFailureTest, CorruptCellsGiveEmptyMetadataOnly) {
    std::vector<Bytes> entries = fixtures::sample_battle_sprite_entries(4);
    // For species 2 these are entries 44 and 54. The first supplies the front cells and the second
    // the back sequences, so those fields come out empty while the back cell count, read from
    // another entry, stays 1.
    entries[2 * 20 + 4] = kGarbage;
    entries[2 * 20 + 14] = kGarbage;
    images_[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(entries, 4);

    ASSERT_TRUE(bake().has_value());
    EXPECT_TRUE(has("sprites/battle/2_front.webp"));
    const Bytes text = bake_test::read_file(root() / "sprites/battle/oam-metadata.json");
    const auto meta = nlohmann::json::parse(text.begin(), text.end()).at("2");
    EXPECT_EQ(meta.at("frontCellCount"), 0);
    EXPECT_TRUE(meta.at("frontPrimaryCell").is_null());
    EXPECT_TRUE(meta.at("backSequences").empty());
    EXPECT_EQ(meta.at("backCellCount"), 1);
}

TEST_F(BakeFailureTest, CryStageFailureLeavesTheMetadataFile) {
    Bytes& slot3 = images_.at(RomSlotId::Slot3DurnSellor);
    const std::string_view magic = "SDAT";
    // Changing one byte of the sound archive's magic leaves the sprite archive intact, so the bake
    // gets as far as the cries before it fails.
    const auto at = std::search(slot3.begin(), slot3.end(), magic.begin(), magic.end());
    ASSERT_NE(at, slot3.end());
    *at = 'X';

    const auto result = bake();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::corrupt_container("SDAT", "missing SDAT magic"));
    EXPECT_TRUE(has("sprites/battle/oam-metadata.json"));
    EXPECT_TRUE(files_starting_with(files(), "audio/").empty());
    // The metadata file is written and the event for 62 percent is sent before the sound archive
    // is opened.
    EXPECT_EQ(events_.back().overallPercent, 62);
}

TEST_F(BakeFailureTest, ExistingManifestIsGoneWhenTheFirstEventArrives) {
    ASSERT_TRUE(write_file_with_parents(root() / "cache-lock.json",
                                        serialize_manifest_indented(pipeline_test::sample_manifest())));
    ASSERT_TRUE(write_file_with_parents(root() / "maps/velmora/general__corvin_town_bottom.webp", kGarbage));
    ASSERT_TRUE(read_existing_lock(dir_.path()).has_value());

    // Starts as true so that the test also fails if the event for 4 percent never arrives.
    bool manifest_at_first_event = true;
    const auto result = bake_all_slots(
        dir_.path(), kReducedConfig,
        [](RomSlotId) -> RomResult<std::unique_ptr<RomFile>> { return fail(RomExtractorError::io("no source")); },
        [&](RomBakeProgress event) {
            if (event.overallPercent == 4) manifest_at_first_event = has("cache-lock.json");
        });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), RomExtractorError::io("no source"));
    EXPECT_FALSE(manifest_at_first_event);
    EXPECT_FALSE(has("cache-lock.json"));
}

TEST_F(BakeFailureTest, Slot1AnchorMismatchStopsAfterTheFirstEvent) {
    Bytes& slot1 = images_.at(RomSlotId::Slot1Tovasi);
    const auto table = locate_tileset_table(slot1, GbaLayout::Slot1, 43, false);
    ASSERT_TRUE(table.has_value());
    // Flipping one bit changes the byte whatever its value was, and the table is still found, so
    // the mismatch shows up only in the strict comparison of the graphics.
    slot1[table->records.front().palettes_offset] ^= 0x01;

    PipelineConfig strict = kReducedConfig;
    strict.strict_checks = true;
    const auto result = bake(strict);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), RomExtractorError::Kind::HackRomGraphicsTampered);
    EXPECT_EQ(log_, (bake_test::CallLog{"event 4", "open slot1_tovasi", "close slot1_tovasi"}));
    // The comparison comes before the first map is written, so not even a partial set is left.
    EXPECT_TRUE(files().empty());
}

TEST_F(BakeFailureTest, RootThatCannotBeCreatedFailsBeforeAnyEvent) {
    // A plain file sits where the cache folder has to be, so creating the root fails. The empty
    // log shows that this happens before the first event and before any ROM is opened.
    ASSERT_TRUE(write_file_with_parents(dir_.path() / "rom-cache", kGarbage));
    const auto result = bake();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), RomExtractorError::Kind::Io);
    EXPECT_TRUE(log_.empty());
}

TEST_F(BakeFailureTest, FollowerRowsBeyondTheArchiveAreSkipped) {
    std::vector<Bytes> followers = fixtures::sample_follower_entries(100);
    // Entries 0 to 396 remain. Species 98 uses entry 396 and species 99 would need 397, so 98
    // species are baked and the last two are skipped without an error.
    followers.resize(397);
    images_[RomSlotId::Slot4MerrowTallis] = fixtures::sample_slot4_image(followers);
    PipelineConfig config = kReducedConfig;
    config.follower_species = 100;

    const auto result = bake(config);
    ASSERT_TRUE(result.has_value()) << rom_error_display(result.error());
    EXPECT_EQ(result->assetCounts.followerSpritesSpecies, 98u);
    EXPECT_TRUE(has("sprites/follower/98_shiny.webp"));
    EXPECT_FALSE(has("sprites/follower/99_normal.webp"));
    std::vector<std::string> follower_phases;
    for (const auto& event : events_) {
        if (event.slotId == RomSlotId::Slot4MerrowTallis) follower_phases.push_back(event.phase);
    }
    // The event at species 50 still counts towards the configured 100. The one due at 100 is not
    // sent, because that species was skipped.
    EXPECT_EQ(follower_phases, (std::vector<std::string>{"正在流式烘焙merrow_tallis 4 方向跟随图 (#050/100)"}));
    // The sample species of the previews follow the configuration, not what was baked.
    EXPECT_EQ(result->samplePreviewAssets.zibbetFollowerNormalUrl,
              "local-asset://localhost/sprites/follower/25_normal.webp");
}

struct IconCase {
    const char* label;
    std::size_t spoiled_entry;
    // The complete set of icon files expected, so an extra file fails the test as well as a
    // missing one.
    std::set<std::string> icons;
};

class BakeReserveIconTest : public BakeFailureTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(BakeReserveIconTest, IconsThatCannotBeMadeAreLeftOut) {
    std::vector<Bytes> icons = fixtures::sample_icon_entries();
    icons[GetParam().spoiled_entry] = kGarbage;
    images_[RomSlotId::Slot5Ossery] = fixtures::sample_slot5_image(icons, false);

    const auto result = bake();
    ASSERT_TRUE(result.has_value()) << rom_error_display(result.error());
    EXPECT_EQ(files_starting_with(files(), "icons/thalvi_reserve/"), GetParam().icons);
    // The manifest counts the icons that were written, not the entries that were tried.
    EXPECT_EQ(result->assetCounts.thalviReserveIcons, GetParam().icons.size());
}

// Entry 0 is the palette shared by the icons, so losing it leaves none. Entry 8 is the picture of
// icon_8 alone, and entry 3 is not used by any of the three icons, so spoiling it changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Icons, BakeReserveIconTest,
    ::testing::Values(IconCase{"corrupt_palette", 0, {}},
                      IconCase{"corrupt_icon",
                               8,
                               {"icons/thalvi_reserve/icon_7.webp", "icons/thalvi_reserve/icon_9.webp"}},
                      IconCase{"unused_entry_spoiled",
                               3,
                               {"icons/thalvi_reserve/icon_7.webp", "icons/thalvi_reserve/icon_8.webp",
                                "icons/thalvi_reserve/icon_9.webp"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varnok
