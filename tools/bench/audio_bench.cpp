/*
 * Measures two audio steps: decoding an ADPCM stream held in memory, and extracting 649 cries from
 * an NDS image on disk into a cache folder. The fixture encoders make the inputs before the timed
 * loops start. The extraction run keeps both its image and its cache root inside one temporary
 * folder, which is deleted when the benchmark function returns, on the error paths too.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/audio/ima_adpcm.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "containers/sound/sdat.hpp"
#include "fixtures/ima_adpcm_encoder.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "fixtures/sdat_writer.hpp"
#include "io/rom_file.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;

// A loud sweep: 22,050 samples is one second, a long cry (about 11 KiB of ADPCM); 4 Mi samples for throughput.
void BM_ImaAdpcmDecode(benchmark::State& state) {
    const auto samples = fixtures::synth_chirp(static_cast<std::uint32_t>(state.range(0)), 22050, 200, 4000, 20000);
    const Bytes payload = fixtures::ima_adpcm_encode(samples);
    for (auto _ : state) {
        auto decoded = decode_ima_adpcm(payload);
        benchmark::DoNotOptimize(decoded);
    }
    // Bytes count the compressed payload, not the decoded output; items count samples.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}
BENCHMARK(BM_ImaAdpcmDecode)->Arg(22050)->Arg(4 * 1024 * 1024);

// Owns a scratch folder for its own lifetime. The process id keeps parallel runs apart, but two
// objects alive in one process would share a path, and the second would empty the first one's
// folder.
class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("varnok-audio-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    // A copy would delete the folder in its destructor while the original still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The bake's cry step: 649 species from an NDS image file on disk into a cache root, either an empty
// one (argument 1, the first bake) or one that already holds the cries (argument 0, a re-bake).
void BM_ExtractCries649(benchmark::State& state) {
    const bool fresh_root = state.range(0) != 0;
    constexpr std::uint16_t species = 649;
    TempFolder folder;
    fixtures::NdsImageSpec plan;
    plan.files = {{"/sx_sound_data.sdat", fixtures::build_cry_sdat(species)}};
    const Bytes image = fixtures::build_nds_image(plan);
    const auto image_path = folder.path() / "slot3.nds";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before open_rom_file reads it.
    std::ofstream(image_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    auto file = open_rom_file(image_path);
    if (!file) {
        state.SkipWithError("fixture image did not open");
        return;
    }
    const auto index = read_nitro_fs(**file);
    if (!index) {
        state.SkipWithError("fixture image did not mount");
        return;
    }
    const NitroFileEntry sdat = index->at("/sx_sound_data.sdat");
    const auto root = folder.path() / "cache";
    for (auto _ : state) {
        if (fresh_root) {
            // Deleting the old cache is kept off the clock, so only the extraction counts.
            state.PauseTiming();
            fs::remove_all(root);
            state.ResumeTiming();
        }
        auto count = extract_cries(**file, sdat.offset, sdat.length, species, root);
        // Any count other than 649 ends the run with an error, so a partial extraction cannot pass
        // as a fast one.
        if (!count || *count != species) {
            state.SkipWithError("extraction failed");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * species));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sdat.length));
}
// Wall time, because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_ExtractCries649)->ArgName("fresh_root")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnok
