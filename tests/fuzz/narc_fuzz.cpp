#include "containers/nds/narc.hpp"
#include "fuzz_input.hpp"

namespace {
// The archive sits after some image bytes, as a file of a real image does.
constexpr std::size_t kArchiveOffset = 0x200;
constexpr std::uint64_t kMaxEntriesRead = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnok::Bytes image(kArchiveOffset, 0);
    image.insert(image.end(), data, data + size);
    const auto file = varnok::memory_rom_file(std::move(image));
    const varnok::NitroFileEntry archive{kArchiveOffset, size, 0};
    const auto index = varnok::read_narc_index(*file, archive);
    if (!index) return 0;
    const std::uint64_t count = std::min<std::uint64_t>(index->entries.size() + 1, kMaxEntriesRead);
    for (std::uint64_t entry = 0; entry < count; ++entry) (void)varnok::read_narc_entry(*index, *file, entry);
    return 0;
}
