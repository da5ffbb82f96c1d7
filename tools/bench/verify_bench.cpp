// Verification of a 512 MiB slot-3 image against `sha1sum` of the same file: verification should run
// at the speed of hashing the file (ratio close to 1).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "pipeline/verify.hpp"

extern char** environ;

namespace varnok {
namespace {

constexpr std::uint64_t kImageLength = 512ull * 1024 * 1024;

// A valid slot-3 image; everything past its files is a hole, so the file takes little disk.
std::filesystem::path write_sparse_image() {
    std::vector<Bytes> entries(13000);
    entries[20] = Bytes{'R', 'G', 'C', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes image = fixtures::build_nds_image(
        {"XDNE", 0, {{"/a/0/0/4", fixtures::build_narc(entries)}, {"/sx_sound_data.sdat", Bytes(64, 1)}}, 0});
    const auto path = std::filesystem::temp_directory_path() /
                      ("varnok-verify-bench-" + std::to_string(::getpid()) + ".nds");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::filesystem::resize_file(path, kImageLength);
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `sha1sum path` with its output discarded; true when it succeeded.
bool run_sha1sum(const std::filesystem::path& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "sha1sum";
    std::string argument = path.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "sha1sum", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_VerifySlot3AgainstSha1sum(benchmark::State& state) {
    const auto path = write_sparse_image();
    double verify_total = 0;
    double sha1sum_total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto file = open_rom_file(path);
        auto record = file ? verify_rom_slot(RomSlotId::Slot3DurnSellor, **file, PipelineConfig{})
                           : RomResult<VerifiedSlotRecord>(fail(file.error()));
        verify_total += seconds_since(start);
        if (!record) {
            state.SkipWithError(rom_error_display(record.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(record->sha1Hex);

        start = std::chrono::steady_clock::now();
        if (!run_sha1sum(path)) {
            state.SkipWithError("sha1sum failed");
            break;
        }
        sha1sum_total += seconds_since(start);
    }
    std::filesystem::remove(path);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["verify_s"] = verify_total / runs;
    state.counters["sha1sum_s"] = sha1sum_total / runs;
    state.counters["ratio"] = sha1sum_total > 0 ? verify_total / sha1sum_total : 0;
}
BENCHMARK(BM_VerifySlot3AgainstSha1sum)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace varnok
