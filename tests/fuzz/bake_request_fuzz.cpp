/*
 * Fuzzes bake request deserialization with input that parses as JSON.
 */
#include "fuzz_input.hpp"
#include "pipeline/record_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The final false turns malformed text into a discarded value, not an exception.
    const auto value = nlohmann::json::parse(varnok::fuzz::input_text(data, size), nullptr, false);
    if (value.is_discarded()) return 0;
    (void)varnok::deserialize_bake_request(value);
    return 0;
}
