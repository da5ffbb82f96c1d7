#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnok::platform {

// One call as the bridge script posts it: {"cmd": text, "args": object (optional)}.
struct BridgeMessage {
    std::string command;
    nlohmann::json arguments;
};

// The error is a text for the caller. Nesting as deep as a record may go (kJsonNestingLimit) or deeper
// is malformed.
std::expected<BridgeMessage, std::string> parse_bridge_message(std::string_view text);

}  // namespace varnok::platform
