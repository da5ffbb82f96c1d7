// Commands that change the cache (bake, clear) sent while a bake runs: they take their turn in the
// order they were sent, so every answer describes the disk as it is when the answer leaves, and
// the cache ends as the last answer says. Reading commands answer meanwhile.
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

#include "lib/command_test_support.hpp"
#include "lib/rom_source.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

using command_test::call_command;
using command_test::request_for;
using command_test::send_command;
using command_test::text_of;
using nlohmann::json;

constexpr auto kPatience = std::chrono::seconds(60);

// Holds the thread that emits the `hold_at`-th event (counted from 1) until released: the bake
// that sends it stops right there.
class HeldProgress final : public platform::EventSink {
public:
    explicit HeldProgress(int hold_at) : hold_at_(hold_at) {}
    ~HeldProgress() override { release(); }

    void emit(std::string_view, std::string) override {
        if (++emitted_ != hold_at_) return;
        reached_.set_value();
        released_.wait();
    }
    bool wait_until_held() { return reached_.get_future().wait_for(kPatience) == std::future_status::ready; }
    void release() {
        std::call_once(released_once_, [this] { release_.set_value(); });
    }

private:
    const int hold_at_;
    std::atomic<int> emitted_ = 0;
    std::promise<void> reached_;
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::once_flag released_once_;
};

// One answer as it left, with the cache's manifest read back at that moment (null when not ready).
struct SentAnswer {
    std::string command;
    platform::InvocationAnswer answer;
    json lock_when_sent;
};

class AnswerLog {
public:
    explicit AnswerLog(std::filesystem::path base) : base_(std::move(base)) {}

    void record(std::string command, platform::InvocationAnswer answer) {
        const auto lock = read_existing_lock(base_);
        std::lock_guard guard(mutex_);
        sent_.push_back({std::move(command), std::move(answer),
                         lock ? json::parse(text_of(serialize_manifest(*lock))) : json(nullptr)});
        changed_.notify_all();
    }
    // The answers in the order they left, once `count` have.
    std::vector<SentAnswer> wait_for(std::size_t count) {
        std::unique_lock guard(mutex_);
        changed_.wait_for(guard, kPatience, [&] { return sent_.size() >= count; });
        return sent_;
    }
    std::size_t size() {
        std::lock_guard guard(mutex_);
        return sent_.size();
    }

private:
    const std::filesystem::path base_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SentAnswer> sent_;
};

class LoggedResponder final : public platform::InvocationResponder {
public:
    LoggedResponder(std::shared_ptr<AnswerLog> log, std::string command)
        : log_(std::move(log)), command_(std::move(command)) {}
    void send(platform::InvocationAnswer answer) override { log_->record(command_, std::move(answer)); }

private:
    std::shared_ptr<AnswerLog> log_;
    std::string command_;
};

struct OrderCase {
    std::string name;
    int hold_at;                      // the running bake stops while it sends this event
    std::vector<std::string> queued;  // sent, in this order, while it is stopped
    friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class CacheChangeOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    ~CacheChangeOrderTest() override { progress_->release(); }

    std::filesystem::path base() const { return *resolve_app_local_data_dir(app_); }

    json bake_arguments() const {
        std::vector<std::string> paths;
        for (const RomSlotId slot : kAllSlots) paths.push_back(command_test::write_sample_rom(home_.path(), slot));
        return request_for(paths);
    }

    void send(const std::string& command, json arguments = json::object()) {
        send_command(std::make_unique<platform::Invocation>(command, std::move(arguments), app_,
                                                            std::make_unique<LoggedResponder>(log_, command)));
    }

    pipeline_test::TempDir home_;
    std::shared_ptr<HeldProgress> progress_ = std::make_shared<HeldProgress>(GetParam().hold_at);
    platform::AppHandle app_ = fixtures::test_app_handle(home_.path(), progress_);
    std::shared_ptr<AnswerLog> log_ = std::make_shared<AnswerLog>(base());
};

TEST_P(CacheChangeOrderTest, EachAnswerMatchesTheDiskAndTheCacheEndsAsTheLastOneSays) {
    const json bake = bake_arguments();
    send("bake_all_rom_slots", bake);
    ASSERT_TRUE(progress_->wait_until_held());
    for (const auto& command : GetParam().queued) {
        send(command, command == "bake_all_rom_slots" ? bake : json::object());
    }

    // Reading commands are not held up by the running bake or by what waits behind it.
    const auto state = call_command(app_, "get_rom_cache_state");
    EXPECT_TRUE(state.ok) << state.json;
    const json slot5 = {{"slotId", "slot5_ossery"}, {"uriOrPath", bake["request"]["slotUris"]["slot5_ossery"]}};
    const auto verified = call_command(app_, "verify_single_rom_slot", slot5);
    EXPECT_TRUE(verified.ok) << verified.json;
    EXPECT_EQ(log_->size(), 0u) << "a change of the cache answered while the bake was still running";

    progress_->release();
    const auto sent = log_->wait_for(1 + GetParam().queued.size());
    ASSERT_EQ(sent.size(), 1 + GetParam().queued.size());

    std::vector<std::string> order{"bake_all_rom_slots"};
    order.insert(order.end(), GetParam().queued.begin(), GetParam().queued.end());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "answer " << i << " (" << sent[i].command << ")");
        EXPECT_EQ(sent[i].command, order[i]) << "answered out of the order sent";
        ASSERT_TRUE(sent[i].answer.ok) << sent[i].answer.json;
        const json said = json::parse(sent[i].answer.json);  // the manifest, or null for a clear
        EXPECT_EQ(said, sent[i].lock_when_sent);
    }

    const auto final_state = call_command(app_, "get_rom_cache_state");
    ASSERT_TRUE(final_state.ok) << final_state.json;
    EXPECT_EQ(json::parse(final_state.json)["existingLock"], sent.back().lock_when_sent);
}

// Stops: after the old manifest is gone (1), after slot 1's files (2), among the battle sprites
// (12), and after the new manifest is in place (30, the last event).
INSTANTIATE_TEST_SUITE_P(
    Stops, CacheChangeOrderTest,
    ::testing::Values(OrderCase{"ClearAtTheStart", 1, {"clear_rom_cache"}},
                      OrderCase{"ClearAfterSlot1", 2, {"clear_rom_cache"}},
                      OrderCase{"ClearAmongBattleSprites", 12, {"clear_rom_cache"}},
                      OrderCase{"ClearAfterTheManifest", 30, {"clear_rom_cache"}},
                      OrderCase{"ClearThenBake", 12, {"clear_rom_cache", "bake_all_rom_slots"}},
                      OrderCase{"BakeThenClear", 12, {"bake_all_rom_slots", "clear_rom_cache"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
