// A species whose front sprite entry is empty but whose back entry is not.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bake_test_support.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

constexpr fixtures::SampleSetSize kReduced{4, 5};
constexpr PipelineConfig kReducedConfig{43, 17, 4, 5, false};

// The battle files and the metadata of a reduced bake over the sample images, with slot 3 built
// from `battle_entries`.
struct BattleBake {
    std::set<std::string> files;
    nlohmann::json metadata;
};

BattleBake bake_battle_sprites(const std::vector<Bytes>& battle_entries) {
    auto images = bake_test::reduced_sample_images(kReduced);
    images[RomSlotId::Slot3DurnSellor] = fixtures::sample_slot3_image(battle_entries, kReduced.battle_species);
    pipeline_test::TempDir dir;
    bake_test::CallLog log;
    const auto manifest = bake_all_slots(dir.path(), kReducedConfig, bake_test::logging_opener(images, log),
                                         [](RomBakeProgress) {});
    EXPECT_TRUE(manifest) << rom_error_display(manifest.error());
    const auto root = cache_root(dir.path());
    const Bytes text = bake_test::read_file(root / "sprites/battle/oam-metadata.json");
    return {bake_test::files_starting_with(bake_test::files_under(root), "sprites/battle/2_"),
            nlohmann::json::parse(text.begin(), text.end(), nullptr, false)};
}

TEST(BakeEmptyFrontTest, OnlyTheBackFilesAreWrittenAndTheMetadataRecordStays) {
    const auto whole = bake_battle_sprites(fixtures::sample_battle_sprite_entries(kReduced.battle_species));
    auto entries = fixtures::sample_battle_sprite_entries(kReduced.battle_species);
    entries[2 * 20 + 0].clear();  // species 2's front sprite
    const auto baked = bake_battle_sprites(entries);

    EXPECT_EQ(baked.files, (std::set<std::string>{"sprites/battle/2_back.webp", "sprites/battle/2_back_shiny.webp"}));
    ASSERT_TRUE(baked.metadata.contains("2")) << baked.metadata.dump();
    EXPECT_EQ(baked.metadata.at("2"), whole.metadata.at("2"));
    EXPECT_EQ(baked.metadata.size(), whole.metadata.size());
}

}  // namespace
}  // namespace varnok
