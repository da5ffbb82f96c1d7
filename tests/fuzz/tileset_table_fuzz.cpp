#include "containers/gba/tileset_table.hpp"
#include "fuzz_input.hpp"

// Input: one option byte (bit 0 layout, bit 1 strict, bits 2..5 minimum run), then the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const auto layout = (options & 1) != 0 ? varnok::GbaLayout::Slot2 : varnok::GbaLayout::Slot1;
    const bool strict = (options & 2) != 0;
    const std::uint64_t min_run = (options >> 2) & 0x0F;
    (void)varnok::locate_tileset_table(varnok::fuzz::input_view(data + 1, size - 1), layout, min_run, strict);
    return 0;
}
