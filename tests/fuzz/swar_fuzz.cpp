/*
 * Hands raw input to the SWAR parser, ignoring its result.
 */
#include "containers/sound/swar.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::parse_swar(varnok::fuzz::input_view(data, size));
    return 0;
}
