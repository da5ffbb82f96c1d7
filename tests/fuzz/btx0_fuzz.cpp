/*
 * Runs the BTX0 strip decoder on raw input, discarding whatever it returns.
 */
#include "containers/nitro2d/btx0.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::decode_btx0_strips(varnok::fuzz::input_view(data, size));
    return 0;
}
