// Writes seed inputs for every fuzz target from the synthetic fixture writers:
// <out>/<target>/<n>.bin, one folder per target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/gba_image_writer.hpp"
#include "fixtures/ima_adpcm_encoder.hpp"
#include "fixtures/lz_encoder.hpp"
#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "fixtures/nitro2d_btx0_writer.hpp"
#include "fixtures/nitro2d_pixels.hpp"
#include "fixtures/nitro2d_writer.hpp"
#include "fixtures/sdat_writer.hpp"
#include "pipeline/record_json.hpp"

namespace {

using namespace varnok;
using namespace varnok::fixtures;
using Seeds = std::vector<Bytes>;

// Takes a view, so a literal's closing zero byte stays out of the seed.
Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Puts a target's own byte ahead of the file it reads: the SDAT and tileset targets take data[0]
// for themselves and pass on the rest.
Bytes prefixed(std::uint8_t first, const Bytes& rest) {
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The two-file input of the pixel target: NCLR length (u16), NCLR, NCGR.
Bytes paired(const Bytes& first, const Bytes& second) {
    // split_input reads this length back and cuts there, so the first file must stay under 65536
    // bytes: a longer one would keep just the low 16 bits of its size and be split too early.
    ByteWriter out;
    out.u16(static_cast<std::uint16_t>(first.size())).bytes(first).bytes(second);
    return out.take();
}

// Sixteen 15-bit colours, each i * step with the top bit masked off. Step 0x0421 raises three
// five-bit channels by one per entry, ending at 0x3DEF; step 0x1111 sets bit 15 at i = 8, where
// 0x8888 becomes 0x0888.
std::vector<std::uint16_t> ramp_palette(std::uint16_t step) {
    std::vector<std::uint16_t> colours;
    for (std::uint16_t i = 0; i < 16; ++i) colours.push_back(static_cast<std::uint16_t>((i * step) & 0x7FFF));
    return colours;
}

// The text repeats itself so the encoders have matches to refer back to; the last seed is the bare
// text, which gives the target an input that was not compressed.
Seeds lz_seeds() {
    const Bytes plain = text_bytes("abcabcabcabcabcabcabcabc-the-same-words-the-same-words-0123456789");
    return {lz10_compress(plain), lz11_compress(plain), lz11_compress(plain, true), plain};
}

Seeds nitro_fs_seeds() {
    NdsImageSpec plan;
    plan.files = {{"/a/0/0/1", text_bytes("first")}, {"/a/0/1/2", text_bytes("second")}, {"/b/x.bin", {1, 2, 3}}};
    return {build_nds_image(plan)};
}

Seeds narc_seeds() {
    return {build_narc({text_bytes("one"), text_bytes("two-two"), {}}), build_narc({lz10_compress(text_bytes("aaaa"))})};
}

// All four seeds share one sixteen-colour NCLR. The target also takes bit 7 of the first byte as
// its transparency flag, so the low byte of the NCLR length decides that flag here.
Seeds nitro2d_pixel_seeds() {
    const Bytes nclr = build_nclr(ramp_palette(0x0421));
    const IndexImage small = patterned_image(16, 16, 1);
    return {paired(nclr, build_ncgr(small, NcgrForm::Tiled4)), paired(nclr, build_ncgr(small, NcgrForm::Linear8)),
            paired(nclr, lz10_compress(build_ncgr(small, NcgrForm::Linear4))),
            paired(nclr, build_battle_ncgr(sprite_image(96, 96, 2)))};
}

Seeds ncer_seeds() {
    const std::vector<std::vector<OamPart>> cells = {{{0, 0, 8, 8, 0, false, false}, {-8, 4, 16, 16, 1, true, false}},
                                                     {{4, -4, 32, 32, 2, false, true}}};
    return {build_ncer(cells), build_ncer(cells, true)};
}

Seeds nanr_seeds() {
    const std::vector<std::uint16_t> frames = {1, 3, 2};
    return {build_nanr(frames)};
}

Seeds btx0_seeds() {
    const std::vector<IndexImage> textures = {patterned_image(32, 32, 3), patterned_image(32, 32, 4)};
    const std::vector<std::vector<std::uint16_t>> palettes = {ramp_palette(0x0421), ramp_palette(0x1111)};
    return {build_btx0(textures, palettes), build_btx0(textures, palettes, Btx0Tail::TextureDictionary)};
}

Bytes gba_image(GbaLayout layout) { return build_gba_image(default_gba_image_spec(layout)).bytes; }

// The full images are slow to scan under instrumentation; the small ones keep the fuzzer quick.
Bytes small_tileset_image() {
    // Keeps the first four tilesets and drops the sprites and icons. The default spec must hold at
    // least four, since begin() + 4 may not pass the end.
    GbaImageSpec plan = default_gba_image_spec(GbaLayout::Slot1);
    plan.tilesets.erase(plan.tilesets.begin() + 4, plan.tilesets.end());
    plan.sprite_palettes.clear();
    plan.sprites.clear();
    plan.icons.clear();
    return build_gba_image(plan).bytes;
}

Bytes sprites_only_image() {
    GbaImageSpec plan = default_gba_image_spec(GbaLayout::Slot1);
    plan.tilesets.clear();
    return build_gba_image(plan).bytes;
}

// The layout bit has to match the image that follows. 0x04 is Slot1, not strict, minimum run 1;
// 0x07 is Slot2, strict, run 1; 0x0C is Slot1, not strict, run 3.
Seeds tileset_table_seeds() {
    // Option byte: bit 0 layout, bit 1 strict, bits 2..5 minimum run.
    return {prefixed(0x04, gba_image(GbaLayout::Slot1)), prefixed(0x07, gba_image(GbaLayout::Slot2)),
            prefixed(0x0C, small_tileset_image())};
}

Seeds gba_sprite_seeds() { return {gba_image(GbaLayout::Slot1), sprites_only_image()}; }

// The target turns the leading byte into 2 % 8 + 1 = 3 species, the count passed to the writer.
Seeds sdat_seeds() { return {prefixed(2, build_cry_sdat(3))}; }

Seeds swar_seeds() {
    const auto chirp = synth_chirp(256, 8000, 200, 2000, 12000);
    const std::vector<Bytes> waves = {build_swav(SwavEncoding::ima_adpcm, 8000, chirp),
                                      build_swav(SwavEncoding::pcm8, 8000, chirp)};
    return {build_swar(waves)};
}

Seeds swav_seeds() {
    const auto chirp = synth_chirp(128, 11025, 300, 1500, 10000);
    Bytes pcm8;
    for (const auto sample : chirp) pcm8.push_back(static_cast<std::uint8_t>(sample >> 8));
    Bytes adpcm{0, 0, 0, 0};  // initial predictor and step index
    const Bytes encoded = ima_adpcm_encode(chirp);
    adpcm.insert(adpcm.end(), encoded.begin(), encoded.end());
    // Lengths count four-byte words, so 128 one-byte samples come to 32. The ADPCM block declares
    // its first word as loop start and therefore takes one off the loop length.
    return {build_swav_block({0, 11025, 0, static_cast<std::uint32_t>(pcm8.size() / 4)}, pcm8),
            build_swav_block({2, 11025, 1, static_cast<std::uint32_t>(adpcm.size() / 4 - 1)}, adpcm)};
}

// One manifest is compact and default-valued, the other indented and ready, so both serializers
// feed the parser.
Seeds manifest_seeds() {
    CacheLockManifest ready;
    ready.extractorVersion = 3;
    ready.ready = true;
    return {serialize_manifest(CacheLockManifest{}), serialize_manifest_indented(ready)};
}

Seeds bake_request_seeds() {
    return {text_bytes(R"({"slotUris":{"slot1_tovasi":"file:///roms/t.gba","slot3_durn_sellor":"/roms/d.nds"}})"),
            text_bytes(R"({"slotUris":{}})")};
}

Seeds local_asset_seeds() {
    return {text_bytes("local-asset://localhost/a.webp"), text_bytes("http://local-asset.localhost/sub/b.json"),
            text_bytes("local-asset://localhost/../secret.txt"), text_bytes("local-asset://localhost/out/secret.txt"),
            text_bytes("https://local-asset.localhost/%2e%2e/secret.txt")};
}

Seeds bridge_message_seeds() {
    return {text_bytes(R"({"cmd":"verify_single_rom_slot","args":{"slotId":"slot5_ossery","uriOrPath":"/roms/o.nds"}})"),
            text_bytes(R"({"cmd":"bake_all_rom_slots","args":{"request":{"slotUris":{"slot2_quessen":"file:///q.gba"}}}})"),
            text_bytes(R"({"cmd":"plugin:dialog|open","args":{"options":{"title":"t","filters":[{"name":"n","extensions":["gba"]}]}}})"),
            text_bytes(R"({"cmd":"plugin:event|listen","args":{"event":"rom-bake-progress","eventId":1}})"),
            text_bytes(R"({"cmd":"x","args":{"a":{"a":{"a":[[[[1]]]]}}}})")};
}

// Holds a function rather than finished seeds, so one target's inputs are built, written and freed
// before the next.
struct TargetSeeds {
    std::string_view target;
    Seeds (*make)();
};

// Files are numbered from 0 and truncated, so a rerun replaces them, while a higher number left by
// an earlier run stays in the folder.
void write_seeds(const std::filesystem::path& out, const TargetSeeds& target) {
    const auto folder = out / target.target;
    std::filesystem::create_directories(folder);
    const Seeds seeds = target.make();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream file(folder / (std::to_string(i) + ".bin"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <output folder>\n");
        return 2;
    }
    // Each name becomes a folder below the output path; a new target gets seeds once it has a row
    // here.
    const TargetSeeds targets[] = {
        {"fuzz_lz", lz_seeds},
        {"fuzz_nitro_fs", nitro_fs_seeds},
        {"fuzz_narc", narc_seeds},
        {"fuzz_nitro2d_pixels", nitro2d_pixel_seeds},
        {"fuzz_ncer", ncer_seeds},
        {"fuzz_nanr", nanr_seeds},
        {"fuzz_btx0", btx0_seeds},
        {"fuzz_tileset_table", tileset_table_seeds},
        {"fuzz_gba_sprites", gba_sprite_seeds},
        {"fuzz_sdat", sdat_seeds},
        {"fuzz_swar", swar_seeds},
        {"fuzz_swav", swav_seeds},
        {"fuzz_manifest", manifest_seeds},
        {"fuzz_bake_request", bake_request_seeds},
        {"fuzz_local_asset", local_asset_seeds},
        {"fuzz_bridge_message", bridge_message_seeds},
    };
    for (const auto& target : targets) write_seeds(argv[1], target);
    return 0;
}
