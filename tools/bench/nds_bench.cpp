/*
 * Times building and reading NDS containers at large scale: an image with 20,000 files and a NARC
 * archive with 13,000 entries. The fixture writers supply the input for the readers and are timed
 * themselves as well. The readers work on an image held in memory, so disk speed plays no part,
 * and they check the number of entries found.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "containers/nds/narc.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"

namespace varnok {
namespace {

constexpr int kImageFiles = 20'000;
constexpr int kNarcEntries = 13'000;

// 20,000 small files over nested directories, shaped like a game's file tree.
fixtures::NdsImageSpec many_files_spec() {
    fixtures::NdsImageSpec plan;
    plan.files.reserve(kImageFiles);
    for (int i = 0; i < kImageFiles; ++i) {
        // The index becomes the path: 12345 gives /a/12/3/45.bin, filled with byte 57 (12345 mod
        // 256). This makes 20 folders of 10 subfolders with 100 files each, and no path occurs
        // twice.
        plan.files.push_back({"/a/" + std::to_string(i / 1000) + "/" + std::to_string(i / 100 % 10) + "/" +
                                  std::to_string(i % 100) + ".bin",
                              Bytes(64, static_cast<std::uint8_t>(i))});
    }
    return plan;
}

void BM_BuildNdsImage20000Files(benchmark::State& state) {
    // Built before the loop, so the time covers only the image writer.
    const auto plan = many_files_spec();
    for (auto _ : state) {
        auto image = fixtures::build_nds_image(plan);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_BuildNdsImage20000Files)->Unit(benchmark::kMillisecond);

void BM_MountNitroFs20000Files(benchmark::State& state) {
    auto file = memory_rom_file(fixtures::build_nds_image(many_files_spec()));
    for (auto _ : state) {
        auto index = read_nitro_fs(*file);
        if (!index || index->size() != kImageFiles) state.SkipWithError("mount failed");
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_MountNitroFs20000Files)->Unit(benchmark::kMillisecond);

// 13,000 entries of a few hundred bytes, as the battle-sprite archive holds.
Bytes narc_13000() {
    std::vector<Bytes> entries;
    entries.reserve(kNarcEntries);
    // Sizes cycle from 200 to 499 bytes: entry 299 has 499 and entry 300 has 200 again. In all
    // that is 4,533,500 bytes of content.
    for (int i = 0; i < kNarcEntries; ++i) entries.emplace_back(static_cast<std::size_t>(200 + i % 300), 0x5A);
    return fixtures::build_narc(entries);
}

void BM_BuildNarc13000Entries(benchmark::State& state) {
    for (auto _ : state) {
        // Unlike the image run above, filling the 13,000 entries is timed here along with packing
        // them.
        auto narc = narc_13000();
        benchmark::DoNotOptimize(narc);
    }
}
BENCHMARK(BM_BuildNarc13000Entries)->Unit(benchmark::kMillisecond);

void BM_NarcIndex13000Entries(benchmark::State& state) {
    fixtures::NdsImageSpec plan;
    // read_narc_index takes a file and an entry within it, so the archive is wrapped in an image
    // as its one file and mounted once, untimed.
    plan.files.push_back({"/a/0/0/4", narc_13000()});
    auto file = memory_rom_file(fixtures::build_nds_image(plan));
    const auto fs = read_nitro_fs(*file);
    const NitroFileEntry archive = fs->at("/a/0/0/4");
    for (auto _ : state) {
        auto index = read_narc_index(*file, archive);
        if (!index || index->entries.size() != kNarcEntries) state.SkipWithError("index failed");
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_NarcIndex13000Entries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnok
