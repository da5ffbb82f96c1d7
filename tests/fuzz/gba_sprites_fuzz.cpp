/*
 * Runs both GBA extractors, overworld sprites and then item icons, over the same raw image bytes.
 */
#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = varnok::fuzz::input_view(data, size);
    (void)varnok::extract_overworld_sprites(image);
    (void)varnok::extract_item_icons(image);
    return 0;
}
