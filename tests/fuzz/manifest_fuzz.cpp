/*
 * Parses raw input as manifest text and ignores the outcome.
 */
#include "fuzz_input.hpp"
#include "pipeline/record_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)varnok::deserialize_manifest(varnok::fuzz::input_text(data, size));
    return 0;
}
