// make_sample_roms <out-dir>: writes the synthetic sample ROM set (every variant of all five slots).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/sample_rom_set.hpp"

namespace {

bool write_image(const std::filesystem::path& path, const varnok::Bytes& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes what is still buffered, so a late failure such as a full disk shows in the
    // state returned below; a failed open makes the result false too.
    out.close();
    return static_cast<bool>(out);
}

bool write_slot(const std::filesystem::path& folder, varnok::RomSlotId slot) {
    varnok::Bytes image = varnok::fixtures::build_sample_rom(slot);
    for (std::size_t variant = 0; variant < varnok::fixtures::sample_variants(slot).size(); ++variant) {
        // The image is built once and altered in place, so each variant starts from the buffer as
        // the one before left it; keep the ascending order.
        varnok::fixtures::apply_sample_variant(image, slot, variant);
        const auto path = folder / varnok::fixtures::sample_file_name(slot, variant);
        if (!write_image(path, image)) {
            std::fprintf(stderr, "make_sample_roms: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("%s (%zu bytes)\n", path.c_str(), image.size());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_roms <out-dir>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // With the error_code overload a failure is reported here rather than thrown; a folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_sample_roms: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    try {
        for (const varnok::RomSlotId slot : varnok::kAllSlots) {
            // The first slot that fails ends the program with 1; files written before it stay on
            // disk.
            if (!write_slot(folder, slot)) return 1;
        }
    } catch (const std::exception& failure) {
        // Exceptions from building an image, such as running out of memory, end in the same exit
        // code 1.
        std::fprintf(stderr, "make_sample_roms: %s\n", failure.what());
        return 1;
    }
    return 0;
}
