/*
 * Decodes raw input as a SWAV block, ignoring the result.
 */
#include "codecs/audio/swav.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::decode_swav(varnok::fuzz::input_view(data, size));
    return 0;
}
