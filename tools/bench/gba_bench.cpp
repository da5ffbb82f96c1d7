/*
 * Times the GBA readers on synthetic slot-1 images: the search for the tileset table, the drawing
 * of tileset layers, and the extraction of overworld sprites and item icons. Two images are shared
 * between runs, each built once at first use: a default one, and a 32 MiB one with its tables near
 * the end. Images are fetched or made before the timed loop, so building them is not measured.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "containers/gba/tileset_atlas.hpp"
#include "containers/gba/tileset_table.hpp"
#include "fixtures/gba_image_writer.hpp"

namespace varnok {
namespace {

constexpr std::uint64_t kMaxImage = 32ull * 1024 * 1024;

// A 32 MiB slot-1 image whose tables sit near its end, so that every scan walks almost all of it.
const Bytes& far_tables_image() {
    static const Bytes image = [] {
        auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
        // The tables start 1 MiB before the end: 33,554,432 - 1,048,576 = 32,505,856. The second
        // offset lies 4,096 bytes further on, at 32,509,952.
        plan.table_offset = static_cast<std::uint32_t>(kMaxImage - 1024 * 1024);
        plan.tables_offset = plan.table_offset + 4096;
        plan.min_length = kMaxImage;
        return fixtures::build_gba_image(plan).bytes;
    }();
    return image;
}

const Bytes& default_image() {
    static const Bytes image = fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1)).bytes;
    return image;
}

void BM_LocateTilesetTable32MiB(benchmark::State& state) {
    const Bytes& image = far_tables_image();
    for (auto _ : state) {
        auto table = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
        if (!table || table->records.size() != 43) state.SkipWithError("table not found");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LocateTilesetTable32MiB)->Unit(benchmark::kMillisecond);

void BM_LocateTilesetTableAbsent32MiB(benchmark::State& state) {
    const Bytes image(kMaxImage, 0);  // every candidate passes the quick check
    for (auto _ : state) {
        auto table = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
        benchmark::DoNotOptimize(table);
    }
    // The rate takes the whole image as scanned in every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LocateTilesetTableAbsent32MiB)->Unit(benchmark::kMillisecond);

// Arg 0: full pair (256 x 1024 per layer); arg 1: first 16 metatiles only.
void BM_RenderTilesetLayers(benchmark::State& state) {
    const Bytes& image = default_image();
    // The table is found once, outside the loop, so that only the drawing is timed; its first two
    // records form the pair to draw.
    const auto table = locate_tileset_table(image, GbaLayout::Slot1, 43, false);
    // No limit draws the whole pair, while 16 metatiles of 16 pixels fill just one row of the
    // 256-pixel-wide atlas.
    const std::optional<std::uint64_t> limit = state.range(0) == 0 ? std::nullopt : std::optional<std::uint64_t>(16);
    for (auto _ : state) {
        auto layers = render_tileset_layers(image, GbaLayout::Slot1, table->records[0], table->records[1], limit);
        if (!layers) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(layers);
    }
}
BENCHMARK(BM_RenderTilesetLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExtractOverworldSprites(benchmark::State& state) {
    // Both images come from the same default spec apart from table offsets and minimum length, so
    // the expected count is 11 for either.
    const Bytes& image = state.range(0) == 0 ? default_image() : far_tables_image();
    for (auto _ : state) {
        auto sprites = extract_overworld_sprites(image);
        if (sprites.size() != 11) state.SkipWithError("sprites missing");
        benchmark::DoNotOptimize(sprites);
    }
}
BENCHMARK(BM_ExtractOverworldSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExtractItemIcons(benchmark::State& state) {
    // As with the sprites, argument 1 changes only where the tables lie and how long the image is,
    // so a gap between the two timings points to the cost of searching.
    const Bytes& image = state.range(0) == 0 ? default_image() : far_tables_image();
    for (auto _ : state) {
        auto icons = extract_item_icons(image);
        if (icons.size() != 11) state.SkipWithError("icons missing");
        benchmark::DoNotOptimize(icons);
    }
}
BENCHMARK(BM_ExtractItemIcons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnok
