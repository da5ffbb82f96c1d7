// The bake of the full-size sample set from image files on disk, with 1, 2, 4 and 8 encoder
// threads: wall and CPU time, peak resident memory, files and bytes written, and the bake's wall
// time as a ratio to encoding the same images alone on one thread (the baked images encoded once
// more, from their decoded pixels, right after each bake; the ratio is taken between the fastest
// runs of each, which other load on the machine disturbs least), with the share of the bake's CPU
// time that this encoding takes. The sample builder and the bake run in child processes, so that the
// peak memory is the bake's own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <webp/decode.h>

#include "codecs/pixel/webp.hpp"
#include "fixtures/sample_rom_set.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/cache_folder.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;

fs::path bench_folder() { return fs::temp_directory_path() / ("varnok-bake-bench-" + std::to_string(::getpid())); }

// Runs `work` in a child process and returns its resource usage, or nothing when it failed. Work
// done in children keeps this process small, so a child's peak memory is its own.
template <class Work>
std::optional<rusage> run_in_child(const Work& work) {
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return usage;
}

std::map<RomSlotId, fs::path> sample_paths(const fs::path& folder) {
    std::map<RomSlotId, fs::path> paths;
    for (const RomSlotId slot : kAllSlots) paths.emplace(slot, folder / fixtures::sample_file_name(slot, 0));
    return paths;
}

// The first variant of every slot, one image in memory at a time.
bool write_sample_set(const std::map<RomSlotId, fs::path>& paths) {
    for (const auto& [slot, path] : paths) {
        const Bytes image = fixtures::build_sample_rom(slot);
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!out) return false;
    }
    return true;
}

bool bake_sample_set(const std::map<RomSlotId, fs::path>& roms, const fs::path& base, unsigned encoder_threads) {
    const SlotOpener open = [&](RomSlotId slot) { return open_rom_file(roms.at(slot)); };
    const auto manifest = bake_all_slots(base, PipelineConfig{}, open, [](RomBakeProgress) {}, encoder_threads);
    if (!manifest) std::fprintf(stderr, "bake failed: %s\n", rom_error_display(manifest.error()).c_str());
    return manifest.has_value();
}

// CPU time rather than wall time, so that other load on the machine does not skew the share.
double thread_cpu_seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

Bytes read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Written {
    double files = 0;
    double bytes = 0;
    double webp_encode_cpu_seconds = 0;
    double webp_encode_wall_seconds = 0;
};

// Counts the cache's files and times encode_webp again, on this one thread, on the decoded pixels
// of every image.
Written measure_written(const fs::path& root) {
    Written written;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        written.files += 1;
        written.bytes += static_cast<double>(entry.file_size());
        if (entry.path().extension() != ".webp") continue;
        const Bytes webp = read_whole(entry.path());
        int width = 0;
        int height = 0;
        std::uint8_t* rgba = WebPDecodeRGBA(webp.data(), webp.size(), &width, &height);
        if (!rgba) continue;
        const ByteView pixels(rgba, static_cast<std::size_t>(width) * height * 4);
        const double start = thread_cpu_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(encode_webp(pixels, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
        written.webp_encode_wall_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        written.webp_encode_cpu_seconds += thread_cpu_seconds() - start;
        WebPFree(rgba);
    }
    return written;
}

void BM_BakeFullSampleSet(benchmark::State& state) {
    const auto encoder_threads = static_cast<unsigned>(state.range(0));
    const fs::path folder = bench_folder();
    const auto roms = sample_paths(folder / "roms");
    // What a child that does nothing holds resident, to read the bake's peak against.
    const auto idle = run_in_child([] { return true; });
    if (!idle || !run_in_child([&] { return write_sample_set(roms); })) {
        state.SkipWithError("the sample set could not be written");
        fs::remove_all(folder);
        return;
    }
    double wall = 0;
    double cpu = 0;
    double best_wall = 0;
    double best_encode_wall = 0;
    double peak_kib = 0;
    Written written;
    for (auto _ : state) {
        const fs::path base = folder / "base";
        fs::remove_all(base);
        const auto start = std::chrono::steady_clock::now();
        const auto usage = run_in_child([&] { return bake_sample_set(roms, base, encoder_threads); });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!usage) {
            state.SkipWithError("the bake of the sample set failed");
            break;
        }
        state.SetIterationTime(elapsed);
        wall += elapsed;
        best_wall = best_wall > 0 ? std::min(best_wall, elapsed) : elapsed;
        cpu += seconds(usage->ru_utime) + seconds(usage->ru_stime);
        peak_kib = std::max(peak_kib, static_cast<double>(usage->ru_maxrss));
        written = measure_written(cache_root(base));
        const double encode_wall = written.webp_encode_wall_seconds;
        best_encode_wall = best_encode_wall > 0 ? std::min(best_encode_wall, encode_wall) : encode_wall;
    }
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0) {
        state.counters["wall_s"] = wall / runs;
        state.counters["cpu_s"] = cpu / runs;
        state.counters["peak_rss_MiB"] = peak_kib / 1024;
        state.counters["idle_child_rss_MiB"] = static_cast<double>(idle->ru_maxrss) / 1024;
        state.counters["files"] = written.files;
        state.counters["bytes_MiB"] = written.bytes / (1024 * 1024);
        state.counters["best_wall_s"] = best_wall;
        state.counters["encode_1t_s"] = best_encode_wall;
        state.counters["wall_to_encode_1t"] = best_wall / best_encode_wall;
        state.counters["webp_encode_cpu_s"] = written.webp_encode_cpu_seconds;
        state.counters["webp_share_pct"] = 100 * written.webp_encode_cpu_seconds / (cpu / runs);
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_BakeFullSampleSet)
    ->ArgName("encoder_threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
}  // namespace varnok
