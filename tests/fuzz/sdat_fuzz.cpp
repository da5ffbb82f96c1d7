#include <cstdlib>
#include <filesystem>
#include <string>

#include "containers/sound/sdat.hpp"
#include "fuzz_input.hpp"

namespace {
constexpr std::size_t kArchiveOffset = 0x100;
constexpr std::uint16_t kMaxSpecies = 8;

// Cries are written only under a private folder made once per process.
const std::filesystem::path& temp_cache_root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnok-fuzz-sdat-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path{pattern};
    }();
    return root;
}
}  // namespace

// Input: one byte of species count (1..8), then the SDAT.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto species = static_cast<std::uint16_t>(data[0] % kMaxSpecies + 1);
    varnok::Bytes image(kArchiveOffset, 0);
    image.insert(image.end(), data + 1, data + size);
    const auto file = varnok::memory_rom_file(std::move(image));
    (void)varnok::extract_cries(*file, kArchiveOffset, size - 1, species, temp_cache_root());
    return 0;
}
