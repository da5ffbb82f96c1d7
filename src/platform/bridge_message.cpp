#include "platform/bridge_message.hpp"

namespace varnok::platform {

std::expected<BridgeMessage, std::string> parse_bridge_message(std::string_view text) {
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        return std::unexpected("malformed bridge message: expected a JSON object");
    }
    const auto command = message.find("cmd");
    if (command == message.end() || !command->is_string()) {
        return std::unexpected("malformed bridge message: \"cmd\" must be a text");
    }
    const auto arguments = message.find("args");
    if (arguments != message.end() && !arguments->is_object()) {
        return std::unexpected("malformed bridge message: \"args\" must be an object");
    }
    return BridgeMessage{command->get<std::string>(),
                         arguments == message.end() ? nlohmann::json::object() : *arguments};
}

}  // namespace varnok::platform
