/*
 * Checks that the generated sample ROM images are accepted by the real verification and that the
 * full set bakes from start to end. The first tests build images slot by slot and pass them to
 * verify_rom_slot, expecting exact matches, the expected anchors, or a refusal after one changed
 * bit. The last test runs bake_all_slots with the default configuration and compares its manifest,
 * events and file counts with fixed values.
 */
#include <gtest/gtest.h>

#include "bake_test_support.hpp"
#include "containers/gba/expected_anchors.hpp"
#include "containers/gba/tileset_table.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/verify.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

class SampleSetSlotTest : public ::testing::TestWithParam<RomSlotId> {};

// Every variant is one of the slot's known good dumps, in list order, so it verifies exactly.
TEST_P(SampleSetSlotTest, EveryVariantVerifiesExactly) {
    const RomSlotId slot = GetParam();
    const auto& known = slot_info(slot).known_digests;
    // The loop below uses one index for both lists, so their sizes must agree before it starts.
    ASSERT_EQ(fixtures::sample_variants(slot).size(), known.size());
    Bytes image = fixtures::build_sample_rom(slot);
    for (std::size_t variant = 0; variant < known.size(); ++variant) {
        // The image is built once and each variant is applied on top of the one before. Applying a
        // variant therefore has to replace whatever the previous one changed, or the SHA-1 would
        // not match known[variant].
        fixtures::apply_sample_variant(image, slot, variant);
        const auto record = verify_rom_slot(slot, *memory_rom_file(image), PipelineConfig{});
        ASSERT_TRUE(record.has_value()) << rom_error_display(record.error());
        EXPECT_EQ(record->sha1Hex, known[variant]) << fixtures::sample_file_name(slot, variant);
        EXPECT_EQ(record->tier, VerificationTier::VerifiedExact);
        EXPECT_EQ(record->gameCode, fixtures::sample_variants(slot)[variant].game_code);
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, SampleSetSlotTest, ::testing::ValuesIn(kAllSlots),
                         [](const auto& info) { return std::string(slot_name(info.param)); });

// Pairs the slot with its layout, since verify_rom_slot is keyed by the slot while expected_anchor
// and locate_tileset_table take the layout.
struct GbaSlotCase {
    RomSlotId slot;
    GbaLayout layout;
};

class SampleSetGbaTest : public ::testing::TestWithParam<GbaSlotCase> {};

TEST_P(SampleSetGbaTest, AnchorIsTheExpectedOne) {
    const auto record = verify_rom_slot(GetParam().slot, *memory_rom_file(fixtures::build_sample_rom(GetParam().slot)),
                                        PipelineConfig{});
    ASSERT_TRUE(record.has_value()) << rom_error_display(record.error());
    EXPECT_EQ(record->anchorFingerprint, expected_anchor(GetParam().layout));
}

// Flips one bit in the first tileset's palettes. That also changes the SHA-1, so the image can't
// match a known dump, and the expected answer is a refusal as tampered graphics, not acceptance at
// some other tier.
TEST_P(SampleSetGbaTest, ChangedFirstPaletteIsRefused) {
    const auto [slot, layout] = GetParam();
    Bytes image = fixtures::build_sample_rom(slot);
    // The table is looked up in the image, so the test needs no fixed palette address and keeps
    // working if the sample image places its tables elsewhere.
    const auto table = locate_tileset_table(image, layout, layout == GbaLayout::Slot1 ? 43 : 17, false);
    ASSERT_TRUE(table.has_value());
    // GBA colours take two bytes each, low byte first, so offset 3 is the high byte of the second
    // colour.
    image[table->records.front().palettes_offset + 3] ^= 0x01;

    const auto record = verify_rom_slot(slot, *memory_rom_file(image), PipelineConfig{});
    ASSERT_FALSE(record.has_value());
    EXPECT_EQ(record.error().kind(), RomExtractorError::Kind::HackRomGraphicsTampered);
    EXPECT_EQ(record.error().tampered().slot_id, slot_name(slot));
}

INSTANTIATE_TEST_SUITE_P(Slots, SampleSetGbaTest,
                         ::testing::Values(GbaSlotCase{RomSlotId::Slot1Tovasi, GbaLayout::Slot1},
                                           GbaSlotCase{RomSlotId::Slot2Quessen, GbaLayout::Slot2}),
                         [](const auto& info) { return std::string(slot_name(info.param.slot)); });

TEST(SampleSetTest, FileNamesNameTheSlotVariantAndFormat) {
    // Variants count from 0 in code but from 1 in file names, so variant 1 becomes "-2". The
    // extension follows the slot's format.
    EXPECT_EQ(fixtures::sample_file_name(RomSlotId::Slot1Tovasi, 1), "slot1_tovasi-2.gba");
    EXPECT_EQ(fixtures::sample_file_name(RomSlotId::Slot3DurnSellor, 0), "slot3_durn_sellor-1.nds");
}

// The main road: the full sample set with the fixed configuration.
TEST(SampleSetBakeTest, FullSampleSetBakesWithThirtyEvents) {
    pipeline_test::TempDir dir;
    bake_test::CallLog log;
    std::vector<RomBakeProgress> events;
    const auto manifest =
        bake_all_slots(dir.path(), PipelineConfig{}, fixtures::sample_rom_opener(),
                       bake_test::recording_progress(events, log));
    ASSERT_TRUE(manifest.has_value()) << rom_error_display(manifest.error());

    // Battle sprites and cries cover 649 species but followers only 493, so the species counts are
    // not interchangeable.
    EXPECT_EQ(manifest->assetCounts, (CacheAssetCounts{10, 11, 11, 1, 649, 493, 649, 3}));
    for (const auto& [slot, record] : manifest->slots) EXPECT_EQ(record.tier, VerificationTier::VerifiedExact);
    // The full set is above the limit of 25 species below which the previews point at species 1,
    // so the shared sample paths apply here.
    EXPECT_EQ(manifest->samplePreviewAssets, pipeline_test::sample_preview_assets());
    // read_existing_lock returns an optional, and an empty one never equals a manifest, so this
    // also fails when the lock can't be read.
    EXPECT_EQ(read_existing_lock(dir.path()), *manifest);

    std::vector<unsigned> percents;
    for (const auto& event : events) percents.push_back(event.overallPercent);
    // The 30 events are 4 for slots 1 and 2, 13 battle (species 50 to 600 in fifties, then 649), 1
    // for the cries, 10 follower (50 to 450, then 493) and 2 for slot 5.
    EXPECT_EQ(percents, (std::vector<unsigned>{4,  16, 20, 28, 30, 32, 35, 37, 40, 42, 45, 47, 50, 52, 55,
                                               57, 60, 62, 72, 74, 76, 78, 81, 83, 85, 87, 90, 92, 95, 100}));
    // Guards the fixed indexes below. The battle events take indexes 4 to 16, the cries 17 and the
    // followers 18 to 27.
    ASSERT_EQ(events.size(), 30u);
    EXPECT_EQ(events[4], (RomBakeProgress{RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#050/649)", 50,
                                          649, 30}));
    EXPECT_EQ(events[16].phase, "正在流式烘焙durn_sellor战斗精灵 (#649/649)");
    EXPECT_EQ(events[17].phase, "正在流式解码durn_sellor SDAT varnok叫声音频 (.wav)");
    EXPECT_EQ(events[18], (RomBakeProgress{RomSlotId::Slot4MerrowTallis,
                                           "正在流式烘焙merrow_tallis 4 方向跟随图 (#050/493)", 50, 493, 72}));
    EXPECT_EQ(events[27].phase, "正在流式烘焙merrow_tallis 4 方向跟随图 (#493/493)");
    EXPECT_EQ(events[29].phase, "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定");

    const auto files = bake_test::files_under(cache_root(dir.path()));
    // Each follower species has a normal and a shiny image, and 13 of them have a female pair as
    // well: 2 * (493 + 13) = 1012 files.
    EXPECT_EQ(bake_test::files_starting_with(files, "sprites/follower/").size(), 2u * (493 + 13));
    EXPECT_EQ(bake_test::files_starting_with(files, "audio/cries/").size(), 649u);
}

}  // namespace
}  // namespace varnok
