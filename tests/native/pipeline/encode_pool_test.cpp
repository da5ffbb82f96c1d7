/*
 * Checks a thread pool that takes jobs through submit() and bounds how many jobs and bytes it
 * holds. Jobs that succeed, fail on purpose or wait on a Gate let the tests fix the order of
 * events instead of sleeping. submit() hands back a failure the pool already knows, and wait_all()
 * the failure of the earliest submitted job. A test opens its gate before it calls wait_all(),
 * since the waiting jobs cannot end otherwise.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "pipeline/encode_pool.hpp"

namespace varnok {
namespace {

const RomExtractorError kFirst = RomExtractorError::io("first failure");
const RomExtractorError kLater = RomExtractorError::io("later failure");

// Holds the jobs that wait on it until it is opened, at the latest when it goes (declared after the
// pool, so that a failed assertion cannot leave the pool waiting for its jobs).
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    ~Gate() {
        if (!is_open_) open();
    }

    std::shared_future<void> opened() const { return opened_; }
    // May run just once: a second set_value() throws std::future_error, which the destructor
    // avoids by looking at is_open_.
    void open() {
        is_open_ = true;
        promise_.set_value();
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> opened_ = promise_.get_future().share();
    bool is_open_ = false;
};

EncodePool::Job succeeding() {
    return [] { return RomResult<void>{}; };
}

EncodePool::Job counting(std::atomic<int>& ran) {
    return [&ran] {
        ran.fetch_add(1);
        return RomResult<void>{};
    };
}

// Waits for the gate, then ends with `outcome`.
EncodePool::Job waiting(const Gate& gate, RomResult<void> outcome = {}) {
    // Copies the shared future instead of referring to the gate, so each job waits on its own
    // copy.
    return [opened = gate.opened(), outcome = std::move(outcome)] {
        opened.wait();
        return outcome;
    };
}

// The pool holds 16 jobs at a time, so submit() has to wait for room to accept 500.
TEST(EncodePoolTest, RunsEveryJobBeforeWaitAllReturns) {
    EncodePool pool(8, {16, 1024});
    std::atomic<int> ran = 0;
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(pool.submit(counting(ran), 1));
    ASSERT_TRUE(pool.wait_all());
    EXPECT_EQ(ran.load(), 500);
}

TEST(EncodePoolTest, OneThreadRunsTheJobsInTheirOrder) {
    EncodePool pool(1, {4, 1024});
    std::vector<int> order;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(pool.submit(
            [&order, i] {
                // Needs no lock: the single worker is the only writer, and the test reads after
                // wait_all().
                order.push_back(i);
                return RomResult<void>{};
            },
            1));
    }
    ASSERT_TRUE(pool.wait_all());
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
}

// Job 3 fails only after job 6 has failed and the pool has refused a job for it; job 3's
// failure still is the one that counts.
TEST(EncodePoolTest, TheEarliestJobsFailureCountsWhateverFinishesFirst) {
    EncodePool pool(8, {16, 1024});
    Gate gate;
    for (int i = 0; i <= 6; ++i) {
        EncodePool::Job job = succeeding();
        if (i == 3) job = waiting(gate, fail(kFirst));
        if (i == 6) job = [] { return RomResult<void>(fail(kLater)); };
        ASSERT_TRUE(pool.submit(std::move(job), 1));
    }
    RomResult<void> refused;
    while ((refused = pool.submit(succeeding(), 1))) std::this_thread::yield();
    // Job 3 is still waiting, so job 6's failure is the earliest one known here.
    EXPECT_EQ(refused.error(), kLater);

    gate.open();
    const auto result = pool.wait_all();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), kFirst);
}

TEST(EncodePoolTest, NoJobStartsAfterAKnownFailure) {
    EncodePool pool(1, {8, 1024});
    Gate gate;
    std::atomic<int> ran_after = 0;
    ASSERT_TRUE(pool.submit(waiting(gate, fail(kFirst)), 1));
    // The one thread is held by the gated job, so these four stay queued until it fails.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool.submit(counting(ran_after), 1));
    gate.open();
    EXPECT_EQ(pool.wait_all().error(), kFirst);
    EXPECT_EQ(pool.submit(counting(ran_after), 1).error(), kFirst);
    EXPECT_EQ(pool.wait_all().error(), kFirst);
    EXPECT_EQ(ran_after.load(), 0);
}

struct BoundCase {
    const char* label;
    unsigned threads;
    PoolLoad limits;
    std::size_t job_bytes;
    PoolLoad peak;  // what a flood of waiting jobs fills the pool to, and never more
};

class EncodePoolBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(EncodePoolBoundTest, NeverHoldsMoreThanItsLimits) {
    const BoundCase& c = GetParam();
    EncodePool pool(c.threads, c.limits);
    Gate gate;
    // submit() blocks once the pool is full, so the flood runs on its own thread and the test can
    // still open the gate.
    std::thread feeder([&] {
        for (int i = 0; i < 60; ++i) (void)pool.submit(waiting(gate), c.job_bytes);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool.peak_held() != c.peak && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // The feeder can finish only once the gate is open. An ASSERT that returned before join()
    // would destroy a joinable thread and end the program.
    gate.open();
    feeder.join();
    ASSERT_TRUE(pool.wait_all());
    EXPECT_EQ(pool.peak_held(), c.peak);
}

constexpr std::size_t kMiB = 1024 * 1024;

// The first two cases fill up by count: 16 jobs of 36 KiB are 576 KiB, far below 64 MiB, and with
// 2 threads the queued jobs count too. Jobs of 1 MiB stop at 4 by bytes, while a 6 MiB job, larger
// than the whole 4 MiB limit, is taken on its own.
INSTANTIATE_TEST_SUITE_P(
    Limits, EncodePoolBoundTest,
    ::testing::Values(BoundCase{"jobs", 8, {16, 64 * kMiB}, 36 * 1024, {16, 16 * 36 * 1024}},
                      BoundCase{"jobs_beyond_threads", 2, {4, 64 * kMiB}, 1024, {4, 4 * 1024}},
                      BoundCase{"bytes", 8, {16, 4 * kMiB}, kMiB, {4, 4 * kMiB}},
                      BoundCase{"image_beyond_the_bytes_alone", 8, {16, 4 * kMiB}, 6 * kMiB, {1, 6 * kMiB}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varnok
