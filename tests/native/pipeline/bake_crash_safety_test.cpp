// A bake killed at any moment must leave a cache that reads as not ready or as the complete bake
// (the kill may land after the manifest is in place but before the last event is sent), and the
// next bake must succeed. The bake runs in a forked child that reports each progress event through
// a pipe; the parent kills it with SIGKILL after a chosen number of events plus a short delay.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures/sample_rom_set.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline_test_support.hpp"

namespace varnok {
namespace {

struct KillPoint {
    int after_events;        // progress events seen before the kill
    int delay_ms;            // then this long
    bool hold_next = false;  // the child stops before sending the next event, so the kill lands there
};

// Runs the full sample bake in a child and kills it at `point`; returns the events the child sent.
int bake_and_kill(const std::filesystem::path& base, KillPoint point) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::atomic<int> sent = 0;
        const auto result = bake_all_slots(base, PipelineConfig{}, fixtures::sample_rom_opener(),
                                           [fd = fds[1], point, &sent](RomBakeProgress) {
                                               if (point.hold_next && sent == point.after_events) pause();
                                               const char tick = 1;
                                               (void)!write(fd, &tick, 1);
                                               ++sent;
                                           });
        _exit(result ? 0 : 1);
    }
    close(fds[1]);
    int seen = 0;
    char tick;
    while (seen < point.after_events && read(fds[0], &tick, 1) == 1) ++seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(point.delay_ms));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(fds[0], &tick, 1) == 1) ++seen;
    close(fds[0]);
    return seen;
}

// After event 1 (the old manifest is gone by then), inside each slot, around the metadata and cry
// stage, while the manifest is being written (after event 29), and once it is in place but the
// last event is not yet sent.
constexpr KillPoint kKillPoints[] = {{1, 5}, {4, 0}, {17, 3}, {22, 0}, {29, 0}, {29, 5}, {29, 200, true}};

TEST(BakeCrashSafetyTest, KilledBakesNeverReadReadyAndTheNextBakeDoes) {
    pipeline_test::TempDir dir;
    // A finished cache first, so the first kill also has an old manifest to lose.
    const auto complete =
        bake_all_slots(dir.path(), PipelineConfig{}, fixtures::sample_rom_opener(), [](RomBakeProgress) {});
    ASSERT_TRUE(complete) << rom_error_display(complete.error());
    ASSERT_EQ(read_existing_lock(dir.path()), *complete);

    for (const KillPoint point : kKillPoints) {
        const int seen = bake_and_kill(dir.path(), point);
        ASSERT_GE(seen, point.after_events);
        const auto lock = read_existing_lock(dir.path());
        if (lock) {
            EXPECT_EQ(*lock, *complete) << "killed after " << seen << " events";
        }
    }

    const auto manifest = bake_all_slots(dir.path(), PipelineConfig{}, fixtures::sample_rom_opener(), [](RomBakeProgress) {});
    ASSERT_TRUE(manifest) << rom_error_display(manifest.error());
    EXPECT_EQ(read_existing_lock(dir.path()), *manifest);
}

}  // namespace
}  // namespace varnok
