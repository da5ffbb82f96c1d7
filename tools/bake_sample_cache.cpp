// bake_sample_cache <sample-dir> <local-data-dir>: bakes the first sample image of every slot (as
// written by make_sample_roms) into <local-data-dir>/rom-cache/v1, the way the bake command does,
// so that front-end tests and benchmarks can draw from a real cache without the desktop shell.
#include <cstdio>
#include <filesystem>

#include "fixtures/sample_rom_set.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/cache_folder.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_sample_cache <sample-dir> <local-data-dir>\n");
        return 2;
    }
    const std::filesystem::path samples = argv[1];
    const std::filesystem::path base = argv[2];
    const varnok::SlotOpener open = [&](varnok::RomSlotId slot) {
        return varnok::open_rom_file(samples / varnok::fixtures::sample_file_name(slot, 0));
    };
    const auto manifest = varnok::bake_all_slots(base, varnok::PipelineConfig{}, open, [](varnok::RomBakeProgress) {});
    if (!manifest) {
        std::fprintf(stderr, "bake_sample_cache: %s\n", varnok::rom_error_display(manifest.error()).c_str());
        return 1;
    }
    std::printf("%s\n", varnok::cache_root(base).c_str());
    return 0;
}
