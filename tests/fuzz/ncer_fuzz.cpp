/*
 * Hands raw input to the NCER parser and drops its result.
 */
#include "containers/nitro2d/ncer.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::parse_ncer(varnok::fuzz::input_view(data, size));
    return 0;
}
