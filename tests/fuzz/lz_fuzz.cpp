/*
 * Passes raw input to the LZ decompressor and ignores the result.
 */
#include "codecs/lz/lz.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::maybe_decompress(varnok::fuzz::input_view(data, size));
    return 0;
}
