/*
 * Times the decoding of a battle sprite and the WebP encoding of three pictures: that sprite, a
 * strip of walking frames and a tileset atlas. The pictures come from fixed seeds and are finished
 * before the timed loop, so the encoder sees the same pixels in every iteration and nothing else
 * is measured. The encoder runs share one loop, which also reports the size of the encoded file.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "codecs/pixel/webp.hpp"
#include "containers/nitro2d/btx0.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "fixtures/nitro2d_btx0_writer.hpp"
#include "fixtures/nitro2d_pixels.hpp"
#include "fixtures/nitro2d_writer.hpp"

namespace varnok {
namespace {

std::vector<std::uint16_t> sprite_colours(std::uint32_t seed) {
    std::vector<std::uint16_t> colours;
    // The mask keeps 15 bits, so values wrap: seed 25 starts at 24425, and i = 4 gives 32877,
    // which becomes 109. The step is odd, so the 16 colours of one palette all differ.
    for (std::uint32_t i = 0; i < 16; ++i) colours.push_back(static_cast<std::uint16_t>((seed * 977 + i * 2113) & 0x7FFF));
    return colours;
}

Palette sprite_palette(std::uint32_t seed) {
    return bgr555_to_rgba(fixtures::bgr555_bytes(sprite_colours(seed)), true);
}

RgbaImage battle_sprite() {
    const Bytes file = fixtures::build_battle_ncgr(fixtures::sprite_image(96, 96, 25));
    return decode_battle_ncgr(file, sprite_palette(25)).value();
}

// Eight 64x64 walking frames side by side, as the follower bake encodes them.
Btx0Strips follower_strip() {
    std::vector<fixtures::IndexImage> frames;
    // The frames alternate between seeds 3 and 4, the same seeds as the two palettes below.
    for (std::uint32_t g = 0; g < 8; ++g) frames.push_back(fixtures::sprite_image(64, 64, 3 + g % 2));
    const std::vector<std::vector<std::uint16_t>> palettes = {sprite_colours(3), sprite_colours(4)};
    return decode_btx0_strips(fixtures::build_btx0(frames, palettes)).value();
}

// A full 256 x 1024 metatile atlas: 1,024 metatiles of four opaque tiles each, drawn with flips
// from a store of 256 tiles under 8 palettes, as the tileset bake draws its bottom layer.
Bytes tileset_atlas() {
    Bytes store;
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
        // A 64x64 image at 4 bits a pixel packs to 2,048 bytes, or 64 tiles of 32; the four seeds
        // together give 256 tiles.
        const Bytes tiles = fixtures::pack_4bpp_tiled(fixtures::sprite_image(64, 64, seed));
        store.insert(store.end(), tiles.begin(), tiles.end());
    }
    std::vector<Palette> palettes;
    for (std::uint32_t p = 0; p < 8; ++p) palettes.push_back(sprite_palette(40 + p));
    Bytes canvas(256 * 1024 * 4, 0);
    std::uint32_t state = 7;
    for (std::uint32_t j = 0; j < 1024; ++j) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            // Unsigned overflow wraps, so the sequence is the same on every run. Bits 8 to 15
            // choose the tile, bits 0 and 1 the flips. From 7 the first step gives 1025555898:
            // tile 189, store bytes 6048 to 6079, with only the second flip set.
            state = state * 1664525U + 1013904223U;
            const std::uint32_t tile = (state >> 8) % 256;
            // Metatiles fill 16 columns and 64 rows, and k walks the four quarters: j = 17, k = 3
            // lands at (24, 24). The palette changes every 8 rows and reaches index 7 at the end.
            draw_tile(canvas, 256, 16 * (j % 16) + 8 * (k & 1), 16 * (j / 16) + 8 * ((k >> 1) & 1),
                      ByteView(store).subspan(tile * 32, 32), palettes[j / 128], (state & 1) != 0,
                      (state & 2) != 0, true);
        }
    }
    return canvas;
}

void BM_DecodeBattleNcgr(benchmark::State& state) {
    const Bytes file = fixtures::build_battle_ncgr(fixtures::sprite_image(96, 96, 25));
    const Palette palette = sprite_palette(25);
    for (auto _ : state) benchmark::DoNotOptimize(decode_battle_ncgr(file, palette));
}
BENCHMARK(BM_DecodeBattleNcgr);

// Encodes one picture per iteration and reports the file size.
void encode_repeatedly(benchmark::State& state, ByteView rgba, std::uint32_t width, std::uint32_t height) {
    std::size_t bytes = 0;
    // Each pass overwrites the size, so the counter shows that of the last encode.
    for (auto _ : state) bytes = encode_webp(rgba, width, height).value().size();
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_EncodeWebpBattleSprite(benchmark::State& state) {
    const RgbaImage sprite = battle_sprite();
    encode_repeatedly(state, sprite.pixels, sprite.width, sprite.height);
}
BENCHMARK(BM_EncodeWebpBattleSprite);

void BM_EncodeWebpFollowerStrip(benchmark::State& state) {
    const Btx0Strips strip = follower_strip();
    encode_repeatedly(state, strip.normal, strip.strip_width, strip.strip_height);
}
BENCHMARK(BM_EncodeWebpFollowerStrip);

void BM_EncodeWebpAtlas256x1024(benchmark::State& state) {
    // The temporary atlas lives until this call ends, so the view of it stays valid through all
    // iterations.
    encode_repeatedly(state, tileset_atlas(), 256, 1024);
}
BENCHMARK(BM_EncodeWebpAtlas256x1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnok
