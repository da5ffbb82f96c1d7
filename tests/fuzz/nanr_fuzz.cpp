/*
 * Hands raw input to the NANR parser and drops its result.
 */
#include "containers/nitro2d/nanr.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::parse_nanr(varnok::fuzz::input_view(data, size));
    return 0;
}
