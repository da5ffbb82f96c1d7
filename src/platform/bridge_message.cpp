#include "platform/bridge_message.hpp"

#include "pipeline/json_tree.hpp"

namespace varnok::platform {
namespace {

// Parses `text`, giving up at the first container that opens kJsonNestingLimit levels deep: a
// page's message must not drive recursive copies or walks of a tree as deep as it likes.
nlohmann::json parse_bounded(std::string_view text, bool& too_deep) {
    using Event = nlohmann::json::parse_event_t;
    const nlohmann::json::parser_callback_t bound = [&too_deep](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) &&
            static_cast<std::size_t>(depth) >= kJsonNestingLimit) {
            too_deep = true;
        }
        return !too_deep;
    };
    return nlohmann::json::parse(text, bound, false);
}

}  // namespace

std::expected<BridgeMessage, std::string> parse_bridge_message(std::string_view text) {
    bool too_deep = false;
    auto message = parse_bounded(text, too_deep);
    if (too_deep) {
        return std::unexpected("malformed bridge message: nested deeper than " + std::to_string(kJsonNestingLimit) +
                               " levels");
    }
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
                         arguments == message.end() ? nlohmann::json::object() : std::move(*arguments)};
}

}  // namespace varnok::platform
