// Verification against a plain digest of the same file: a 512 MiB slot-3 image against `sha1sum`, a
// 16 MiB slot-1 image against `openssl dgst -sha1`. Verification should run at the speed of hashing
// the file (ratio close to 1).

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
#include "fixtures/sample_rom_set.hpp"
#include "pipeline/verify.hpp"

extern char** environ;

namespace varnok {
namespace {

constexpr std::uint64_t kImageLength = 512ull * 1024 * 1024;

std::filesystem::path write_image(const std::string& extension, const Bytes& image) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("varnok-verify-bench-" + std::to_string(::getpid()) + "." + extension);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
}

// A valid slot-3 image; everything past its files is a hole, so the file takes little disk.
std::filesystem::path write_sparse_image() {
    std::vector<Bytes> entries(13000);
    entries[20] = Bytes{'R', 'G', 'C', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto path = write_image("nds", fixtures::build_nds_image({"XDNE",
                                                                    0,
                                                                    {{"/a/0/0/4", fixtures::build_narc(entries)},
                                                                     {"/sx_sound_data.sdat", Bytes(64, 1)}},
                                                                    0}));
    std::filesystem::resize_file(path, kImageLength);
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the program with its arguments, its output discarded; true when it succeeded.
bool run_quietly(std::vector<std::string> command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Verifies the image as `slot`, then runs `tool` on it, once per iteration; the ratio is
// verification's time to the tool's.
void verify_against_tool(benchmark::State& state, RomSlotId slot, const std::filesystem::path& path,
                         std::vector<std::string> tool) {
    tool.push_back(path.string());
    double verify_total = 0;
    double tool_total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto file = open_rom_file(path);
        auto record = file ? verify_rom_slot(slot, **file, PipelineConfig{})
                           : RomResult<VerifiedSlotRecord>(fail(file.error()));
        verify_total += seconds_since(start);
        if (!record) {
            state.SkipWithError(rom_error_display(record.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(record->sha1Hex);

        start = std::chrono::steady_clock::now();
        if (!run_quietly(tool)) {
            state.SkipWithError("the comparison tool failed");
            break;
        }
        tool_total += seconds_since(start);
    }
    std::filesystem::remove(path);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["verify_s"] = verify_total / runs;
    state.counters["tool_s"] = tool_total / runs;
    state.counters["ratio"] = tool_total > 0 ? verify_total / tool_total : 0;
}

void BM_VerifySlot3AgainstSha1sum(benchmark::State& state) {
    verify_against_tool(state, RomSlotId::Slot3DurnSellor, write_sparse_image(), {"sha1sum"});
}
BENCHMARK(BM_VerifySlot3AgainstSha1sum)->Unit(benchmark::kSecond)->Iterations(3);

// The 16 MiB slot-1 sample image: its digest and its content check share one read.
void BM_VerifyGbaAgainstOpensslSha1(benchmark::State& state) {
    verify_against_tool(state, RomSlotId::Slot1Tovasi,
                        write_image("gba", fixtures::build_sample_rom(RomSlotId::Slot1Tovasi)),
                        {"openssl", "dgst", "-sha1"});
}
BENCHMARK(BM_VerifyGbaAgainstOpensslSha1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace varnok
