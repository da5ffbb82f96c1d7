/*
 * Bakes one small sample set and checks what it left on disk: the file list, image sizes, sprite
 * metadata, manifest and the order of callbacks. SetUpTestSuite creates a single ReducedBake,
 * whose constructor runs bake_all_slots into a temporary folder with an opener and a progress
 * callback that append to the same log. The tests only read that result through const references,
 * so their order doesn't matter. SetUp stops a test when the bake returned an error, which is what
 * makes the later dereferences of result_ valid.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bake_test_support.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

using bake_test::files_starting_with;
using bake_test::WebpSize;

// Few species, and strict checks off: the slot-2 atlas is cut to its first 16 metatiles.
constexpr fixtures::SampleSetSize kReduced{4, 5};
// The 4 and 5 repeat the battle and follower counts of kReduced. Change both constants together,
// because the images are built for one and the bake is run with the other.
constexpr PipelineConfig kReducedConfig{43, 17, 4, 5, false};

// Spells the names out here instead of asking the baker for them, so a missing, extra or renamed
// file shows up as a set difference. The total is 85 paths: 4 fixed, 20 velmora atlases, 11
// overworld, 11 items, 20 battle images and cries, 4 female battle, 10 follower, 2 female follower
// and 3 reserve icons.
std::set<std::string> expected_layout() {
    std::set<std::string> files{"cache-lock.json", "maps/dresk/general_bottom.webp", "maps/dresk/general_top.webp",
                                "sprites/battle/oam-metadata.json"};
    // Each of the ten rows stands for a bottom and a top layer, so the loop adds 20 files.
    for (const char* row : {"general__corvin_town", "general__ferrow_city", "general__grisk_city",
                            "general__ferrow_forest", "building__mart", "building__varnok_center",
                            "building__generic_building_1", "building__lab", "building__grisk_gym",
                            "building__generic_building_2"}) {
        files.insert(std::string("maps/velmora/") + row + "_bottom.webp");
        files.insert(std::string("maps/velmora/") + row + "_top.webp");
    }
    for (const char* name : {"player_kesh", "player_lune", "youngster", "boy", "bug_catcher", "lass", "nurse_mireth",
                             "mart_clerk", "prof_hollin", "rival_tarek", "gym_leader_dunmar"}) {
        files.insert(std::string("sprites/overworld/velmora/") + name + ".webp");
    }
    for (const char* name : {"kelvo_sphere", "dravo_sphere", "miro_sphere", "varn_sphere", "salvet", "curix",
                             "stunmend", "hyper_salvet", "super_salvet", "rallen", "shunnet"}) {
        files.insert(std::string("icons/items/") + name + ".webp");
    }
    // Battle images and cries share the battle species count: four images and one cry for each of
    // 4 species, 20 files in all. Followers have their own count of 5 and so their own loop below.
    for (int s = 1; s <= 4; ++s) {
        for (const char* suffix : {"_front", "_front_shiny", "_back", "_back_shiny"}) {
            files.insert("sprites/battle/" + std::to_string(s) + suffix + ".webp");
        }
        files.insert("audio/cries/" + std::to_string(s) + ".wav");
    }
    // Species 3 is the one of these with female variants, in both games.
    for (const char* suffix : {"_front_female", "_front_female_shiny", "_back_female", "_back_female_shiny"}) {
        files.insert(std::string("sprites/battle/3") + suffix + ".webp");
    }
    for (int s = 1; s <= 5; ++s) {
        files.insert("sprites/follower/" + std::to_string(s) + "_normal.webp");
        files.insert("sprites/follower/" + std::to_string(s) + "_shiny.webp");
    }
    // Follower names spell out "normal", while battle names mark only the shiny form. Species 3
    // has its female files in addition to the plain pair from the loop.
    files.insert("sprites/follower/3_female_normal.webp");
    files.insert("sprites/follower/3_female_shiny.webp");
    for (const char* icon : {"icon_7", "icon_8", "icon_9"}) {
        files.insert(std::string("icons/thalvi_reserve/") + icon + ".webp");
    }
    return files;
}

// One bake of the reduced set, looked at by every test of the suite.
struct ReducedBake {
    // Must stay ahead of root, which is computed from dir.path() when the members are initialized
    // in declaration order. The folder also has to outlive the bake, as the tests read files from
    // it later.
    pipeline_test::TempDir dir;
    bake_test::CallLog log;
    std::vector<RomBakeProgress> events;
    // Starts as an error, so a result that was never assigned can't pass for a finished bake.
    RomResult<CacheLockManifest> result = fail(RomExtractorError::io("not baked"));
    std::filesystem::path root = cache_root(dir.path());
    std::set<std::string> files;

    // The body runs after the member initializers, so dir, log and events exist before the opener
    // and the callback take references to log and events. The files are listed last, once the bake
    // has returned.
    ReducedBake() {
        result = bake_all_slots(dir.path(), kReducedConfig,
                                bake_test::logging_opener(bake_test::reduced_sample_images(kReduced), log),
                                bake_test::recording_progress(events, log));
        files = bake_test::files_under(root);
    }
};

// Googletest makes a new fixture object for each test, while the ReducedBake behind baked_ lives
// for the whole suite. The reference members are therefore bound again per test, each time to the
// same data.
class BakeLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { baked_ = new ReducedBake(); }
    static void TearDownTestSuite() {
        delete baked_;
        baked_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a failed bake is reported with
    // its error text and no test dereferences an empty result.
    void SetUp() override { ASSERT_TRUE(result_.has_value()) << rom_error_display(result_.error()); }

    WebpSize size_of(const std::string& relative) const { return bake_test::webp_size(root_ / relative); }

    // Has to be set before a fixture object is constructed, because the initializers below
    // dereference it. SetUpTestSuite runs before the first such object, and TearDownTestSuite
    // after the last one is gone.
    static ReducedBake* baked_;
    const pipeline_test::TempDir& dir_ = baked_->dir;
    const bake_test::CallLog& log_ = baked_->log;
    const std::vector<RomBakeProgress>& events_ = baked_->events;
    const RomResult<CacheLockManifest>& result_ = baked_->result;
    const std::filesystem::path& root_ = baked_->root;
    const std::set<std::string>& files_ = baked_->files;
};

ReducedBake* BakeLayoutTest::baked_ = nullptr;

TEST_F(BakeLayoutTest, WritesExactlyTheCacheLayout) { EXPECT_EQ(files_, expected_layout()); }

TEST_F(BakeLayoutTest, CountsWhatItWrote) {
    // These count assets, not files: 10 velmora tilesets stand for 20 images, and the follower
    // value 5 stands for 12 images, two per species plus the female pair of species 3.
    EXPECT_EQ(result_->assetCounts, (CacheAssetCounts{10, 11, 11, 1, 4, 5, 4, 3}));
    EXPECT_EQ(files_starting_with(files_, "maps/velmora/").size(), 2 * result_->assetCounts.velmoraTilesets);
    EXPECT_EQ(files_starting_with(files_, "audio/cries/").size(), result_->assetCounts.criesWavCount);
}

// With metatiles of 16 by 16 pixels, a 256 pixel wide atlas holds 16 per row. The reduced slot-2
// atlas of 16 metatiles is therefore one row, 256 by 16, while 256 by 1024 has room for 64 rows.
TEST_F(BakeLayoutTest, ImagesHaveTheirFormatSizes) {
    EXPECT_EQ(size_of("maps/velmora/general__corvin_town_bottom.webp"), (WebpSize{256, 1024}));
    EXPECT_EQ(size_of("maps/velmora/building__lab_top.webp"), (WebpSize{256, 1024}));
    EXPECT_EQ(size_of("maps/dresk/general_bottom.webp"), (WebpSize{256, 16}));
    EXPECT_EQ(size_of("maps/dresk/general_top.webp"), (WebpSize{256, 16}));
    EXPECT_EQ(size_of("sprites/overworld/velmora/player_kesh.webp"), (WebpSize{144, 32}));
    EXPECT_EQ(size_of("sprites/battle/1_front.webp"), (WebpSize{96, 96}));
    EXPECT_EQ(size_of("sprites/battle/3_back_female_shiny.webp"), (WebpSize{96, 96}));
    EXPECT_EQ(size_of("sprites/follower/5_shiny.webp"), (WebpSize{256, 32}));
    EXPECT_EQ(size_of("icons/thalvi_reserve/icon_9.webp"), (WebpSize{32, 32}));
}

// Compares encoded bytes, not decoded colours. If both files of a pair were unreadable, read_file
// would give two empty buffers, which are equal, so the check would still fail.
TEST_F(BakeLayoutTest, ShinyFilesUseTheShinyPalette) {
    EXPECT_NE(bake_test::read_file(root_ / "sprites/battle/2_front.webp"),
              bake_test::read_file(root_ / "sprites/battle/2_front_shiny.webp"));
    EXPECT_NE(bake_test::read_file(root_ / "sprites/follower/2_normal.webp"),
              bake_test::read_file(root_ / "sprites/follower/2_shiny.webp"));
}

TEST_F(BakeLayoutTest, MetadataHoldsEverySpeciesInOrder) {
    const Bytes text = bake_test::read_file(root_ / "sprites/battle/oam-metadata.json");
    // ordered_json keeps members in file order, so begin() is the entry written first. The default
    // json type would sort the keys and hide a wrong order.
    const auto metadata = nlohmann::ordered_json::parse(text.begin(), text.end());
    ASSERT_EQ(metadata.size(), 4u);
    EXPECT_EQ(metadata.begin().key(), "1");
    for (int s = 1; s <= 4; ++s) {
        const auto& meta = metadata.at(std::to_string(s));
        EXPECT_EQ(meta.at("speciesId"), s);
        EXPECT_EQ(meta.at("hasFemaleVariant"), s == 3);
        // The expected counts vary with the species, so an entry stored under the wrong key is
        // noticed. Front cells for species 1 to 4 are 3, 4, 2, 3, and the front frame counts below
        // are 3, 4, 5, 2, all different.
        EXPECT_EQ(meta.at("frontCellCount"), 2 + s % 3);
        EXPECT_EQ(meta.at("backCellCount"), 1);
        EXPECT_EQ(meta.at("frontSequences").size(), 2u);
        EXPECT_EQ(meta.at("frontSequences").at(0).at("frameCount"), 2 + s % 4);
        EXPECT_EQ(meta.at("backSequences").at(0).at("frameCount"), 1 + s % 2);
        EXPECT_EQ(meta.at("frontPrimaryCell").at("cellIndex"), 0);
        EXPECT_EQ(meta.at("frontPrimaryCell").at("parts").size(), 4u);
    }
}

TEST_F(BakeLayoutTest, ManifestNamesFiveSlotsAndTheReducedSamples) {
    const CacheLockManifest& manifest = *result_;
    EXPECT_EQ(manifest.extractorVersion, 1u);
    EXPECT_TRUE(manifest.ready);
    ASSERT_EQ(manifest.slots.size(), 5u);
    // The slot is held twice, as map key and inside the record. The two are compared here because
    // read_existing_lock accepts a lock in which they differ.
    for (const auto& [slot, record] : manifest.slots) EXPECT_EQ(record.slotId, slot);
    EXPECT_EQ(manifest.slots.at(RomSlotId::Slot3DurnSellor).anchorFingerprint, "dz_narc_100");
    // With fewer than 25 species the samples point at species 1.
    EXPECT_EQ(manifest.samplePreviewAssets.zibbetBattleFrontUrl, "local-asset://localhost/sprites/battle/1_front.webp");
    EXPECT_EQ(manifest.samplePreviewAssets.zibbetFollowerShinyUrl,
              "local-asset://localhost/sprites/follower/1_shiny.webp");
    EXPECT_EQ(manifest.samplePreviewAssets.zibbetCryWavUrl, "local-asset://localhost/audio/cries/1.wav");
}

// Parses the lock file from disk and compares it with the manifest the bake returned, so a field
// lost or altered on the way to the file is caught.
TEST_F(BakeLayoutTest, AnswerEqualsTheManifestReadBack) {
    const auto read_back = read_existing_lock(dir_.path());
    ASSERT_TRUE(read_back.has_value());
    EXPECT_EQ(*read_back, *result_);
    EXPECT_FALSE(std::filesystem::exists(root_ / "cache-lock.json.tmp"));
}

TEST_F(BakeLayoutTest, OpensEachSlotOnceJustBeforeItsWorkAndClosesIt) {
    // The opener, the file destructors and the progress callback write to one log, which fixes
    // their order relative to each other. Slot 3 stays open across events 60 and 62, from the
    // battle sprites to the start of the cries, whereas slot 1 is closed before its done event 16.
    // With so few species, each species loop reports only its last one.
    const bake_test::CallLog expected{"event 4",
                                      "open slot1_tovasi",
                                      "close slot1_tovasi",
                                      "event 16",
                                      "event 20",
                                      "open slot2_quessen",
                                      "close slot2_quessen",
                                      "event 28",
                                      "open slot3_durn_sellor",
                                      "event 60",
                                      "event 62",
                                      "close slot3_durn_sellor",
                                      "open slot4_merrow_tallis",
                                      "event 92",
                                      "close slot4_merrow_tallis",
                                      "event 95",
                                      "open slot5_ossery",
                                      "close slot5_ossery",
                                      "event 100"};
    EXPECT_EQ(log_, expected);
    // Index 4 follows the events 4, 16, 20 and 28. Index 6 comes after the last battle species
    // (60) and the start of the cries (62).
    EXPECT_EQ(events_[4].phase, "正在流式烘焙durn_sellor战斗精灵 (#004/4)");
    EXPECT_EQ(events_[6].phase, "正在流式烘焙merrow_tallis 4 方向跟随图 (#005/5)");
}

}  // namespace
}  // namespace varnok
