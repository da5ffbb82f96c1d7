#include <cstdlib>
#include <vector>

#include "fuzz_input.hpp"
#include "pipeline/json_tree.hpp"
#include "pipeline/record_json.hpp"
#include "platform/bridge_message.hpp"
#include "platform/file_dialog_options.hpp"

namespace {

// Levels of containers in `value` (a scalar has none), walked without recursion.
std::size_t nesting(const nlohmann::json& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

// A page's message as the shell reads it, then every argument through each reader the commands
// and shell calls use. What is accepted stays within the nesting limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = varnok::platform::parse_bridge_message(varnok::fuzz::input_text(data, size));
    if (!message) return 0;
    if (!message->arguments.is_object() || 1 + nesting(message->arguments) > varnok::kJsonNestingLimit) std::abort();
    for (const auto& [key, value] : message->arguments.items()) {
        (void)varnok::slot_id_from_json(value);
        (void)varnok::deserialize_bake_request(value);
        (void)varnok::platform::read_file_dialog_options(value);
    }
    return 0;
}
