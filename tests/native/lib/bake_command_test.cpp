// "bake_all_rom_slots" through the shell's call router with the real bake pipeline.
#include <gtest/gtest.h>

#include "fixtures/sample_rom_set.hpp"
#include "lib/command_test_support.hpp"
#include "lib/local_asset.hpp"
#include "lib/rom_source.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

using command_test::call_command;
using command_test::request_for;
using command_test::text_of;
using command_test::write_bytes;
using nlohmann::json;

// Compared as text, so member order counts. The failing bakes expect it as their one event, which
// means it goes out before slot 1's source has been opened and accepted.
constexpr std::string_view kFirstEvent =
    R"({"slotId":"slot1_tovasi","phase":"校验tovasi卡带并烘焙velmora黄金动线双层瓦片/NPC/道具图集",)"
    R"("completedUnits":0,"totalUnits":1,"overallPercent":4})";

class BakeCommandTest : public ::testing::Test {
protected:
    // Dereferences the result unchecked, which holds because app_ is made with a home folder.
    std::filesystem::path base() const { return *resolve_app_local_data_dir(app_); }
    std::filesystem::path root() const { return cache_root(base()); }

    std::string write_sample(RomSlotId slot) const { return command_test::write_sample_rom(home_.path(), slot); }

    // A cache that reads as ready, as an earlier bake leaves it.
    void write_ready_cache() const {
        write_bytes(root() / "cache-lock.json", serialize_manifest_indented(pipeline_test::sample_manifest()));
        // One byte of content is enough: bake_failing_in_slot1 checks that this cache reads as
        // ready before it bakes.
        write_bytes(root() / "maps/velmora/general__corvin_town_bottom.webp", Bytes{1});
    }

    platform::InvocationAnswer bake_failing_in_slot1(const std::string& slot1_source);

    // Asks through the command instead of looking at the file, so null means the cache is not
    // ready, whether or not files are left in it.
    json existing_lock() const {
        const auto state = call_command(app_, "get_rom_cache_state");
        EXPECT_TRUE(state.ok) << state.json;
        return json::parse(state.json)["existingLock"];
    }

    std::vector<std::string> percents() const {
        std::vector<std::string> out;
        for (const auto& [name, payload] : events_->events()) {
            EXPECT_EQ(name, "rom-bake-progress");
            // dump() keeps the number's written form, so 4 compares as "4" and a floating 4.0
            // would not match.
            out.push_back(json::parse(payload)["overallPercent"].dump());
        }
        return out;
    }

    // home_ and events_ must stay declared before app_, whose initialiser uses both.
    pipeline_test::TempDir home_;
    std::shared_ptr<fixtures::RecordingEventSink> events_ = std::make_shared<fixtures::RecordingEventSink>();
    platform::AppHandle app_ = fixtures::test_app_handle(home_.path(), events_);
};

// Takes one cache through its whole life: bake, read back, serve, clear. Two paths are altered
// first to show that the forms a picker may hand over still open.
TEST_F(BakeCommandTest, FullSampleSetIsBakedServedAndCleared) {
    std::vector<std::string> paths;
    for (const RomSlotId slot : kAllSlots) paths.push_back(write_sample(slot));
    paths[2] = "file://" + paths[2];  // the file-system service opens file URLs
    // Blanks around a path are dropped before it is opened; slot 5 gets one in front and a newline
    // behind.
    paths[4] = " " + paths[4] + "\n";

    const auto answer = call_command(app_, "bake_all_rom_slots", request_for(paths));
    ASSERT_TRUE(answer.ok) << answer.json;
    const auto written = read_existing_lock(base());
    ASSERT_TRUE(written);
    // The answer must be the manifest found on disk, in its compact form.
    EXPECT_EQ(answer.json, text_of(serialize_manifest(*written)));

    // Thirty events that rise strictly from 4 to 100, so a step added, dropped or reweighted in
    // the bake changes this list.
    EXPECT_EQ(percents(), (std::vector<std::string>{"4",  "16", "20", "28", "30", "32", "35", "37", "40", "42",
                                                    "45", "47", "50", "52", "55", "57", "60", "62", "72", "74",
                                                    "76", "78", "81", "83", "85", "87", "90", "92", "95", "100"}));
    EXPECT_EQ(events_->events().front().second, kFirstEvent);

    EXPECT_EQ(existing_lock(), json::parse(answer.json));
    for (const auto& [path, mime] : std::vector<std::pair<std::string, std::string>>{
             {"maps/velmora/general__corvin_town_bottom.webp", "image/webp"},
             {"sprites/battle/25_front.webp", "image/webp"},
             {"audio/cries/25.wav", "audio/wav"},
             {"cache-lock.json", "application/json"}}) {
        const auto served = handle_local_asset_request(app_, {"GET", "local-asset://localhost/" + path, {}, {}});
        EXPECT_EQ(served.status, 200) << path;
        // The type is read from the first header, so its position is part of the check.
        EXPECT_EQ(served.headers.at(0).second, mime) << path;
    }

    EXPECT_EQ(call_command(app_, "clear_rom_cache").json, "null");
    EXPECT_TRUE(existing_lock().is_null());
    const auto gone = handle_local_asset_request(app_, {"GET", "local-asset://localhost/cache-lock.json", {}, {}});
    EXPECT_EQ(gone.status, 404);
}

// Bakes with `slot1_source` for slot 1 over a ready cache; the bake must stop after its first event
// and leave the cache not ready. Returns the answer.
platform::InvocationAnswer BakeCommandTest::bake_failing_in_slot1(const std::string& slot1_source) {
    write_ready_cache();
    // Without a ready cache to start from, the null lock checked at the end would prove nothing.
    EXPECT_FALSE(existing_lock().is_null());
    // Slots 2 to 5 share one slot 5 image. They only need to be present, since the bake ends at
    // slot 1.
    std::vector<std::string> paths(5, write_sample(RomSlotId::Slot5Ossery));
    paths[0] = slot1_source;

    const auto answer = call_command(app_, "bake_all_rom_slots", request_for(paths));
    EXPECT_FALSE(answer.ok);
    const auto events = events_->events();
    EXPECT_EQ(events.size(), 1u);
    // ASSERT_EQ cannot be used in a function that returns a value, so this guard keeps front() off
    // an empty list.
    if (!events.empty()) {
        EXPECT_EQ(events.front().second, kFirstEvent);
    }
    // The old manifest goes even though the bake failed, so files of the earlier cache can no
    // longer pass as a ready one.
    EXPECT_FALSE(std::filesystem::exists(root() / "cache-lock.json"));
    EXPECT_TRUE(existing_lock().is_null());
    return answer;
}

TEST_F(BakeCommandTest, AnotherSlotsImageInSlot1AnswersTheVerifiersError) {
    const auto answer = bake_failing_in_slot1(write_sample(RomSlotId::Slot2Quessen));
    // Taken from the sample table, so the expected answer follows the image that was written.
    const std::string actual(fixtures::sample_variants(RomSlotId::Slot2Quessen)[0].game_code);
    EXPECT_EQ(answer.json, R"({"code":"WRONG_SLOT_GAME_CODE","message":{"slot_id":"slot1_tovasi",)"
                           R"("expected_prefixes":"VKT","actual_code":")" +
                               actual + R"("}})");
}

// An empty string is still an entry for the slot, so the answer is the opener's error and not the
// one for a missing selection.
TEST_F(BakeCommandTest, AnEmptyPathPassesThePresenceCheckAndFailsWhenOpened) {
    EXPECT_EQ(bake_failing_in_slot1("").json, R"({"code":"IO","message":"No such file or directory"})");
}

TEST_F(BakeCommandTest, AContentUriFailsInTheFileSystemService) {
    const auto error = json::parse(bake_failing_in_slot1("content://media/slot1.gba").json);
    EXPECT_EQ(error["code"], "IO");
    // Only the prefix is pinned; the text after it is left open.
    EXPECT_TRUE(error["message"].get<std::string>().starts_with("SAF stream open failed: ")) << error.dump();
}

}  // namespace
}  // namespace varnok
