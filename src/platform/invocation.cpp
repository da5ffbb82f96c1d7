/*
 * Carries one command call to a single answer. resolve, reject and reject_text all end in
 * answer(), which gives the responder away; a null responder_ is what marks the call as answered,
 * and the destructor relies on it.
 */
#include "platform/invocation.hpp"

#include "platform/shell_texts.hpp"

namespace varnok::platform {

Invocation::Invocation(std::string command, nlohmann::json arguments, AppHandle app,
                       std::unique_ptr<InvocationResponder> responder)
    : command_(std::move(command)),
      arguments_(arguments.is_object() ? std::move(arguments) : nlohmann::json::object()),
      app_(std::move(app)),
      responder_(std::move(responder)) {}

Invocation::~Invocation() {
    if (!answered()) reject_text(unanswered_call_text(command_));
}

std::optional<nlohmann::json> Invocation::argument(std::string_view key) const {
    const auto found = arguments_.find(key);
    if (found == arguments_.end()) return std::nullopt;
    // Returns a copy; a key sent as null gives a JSON null, not nullopt.
    return *found;
}

void Invocation::resolve(std::string json_value) {
    if (!nlohmann::json::accept(json_value)) {
        reject_text("answer of command " + command_ + " is not JSON text");
        return;
    }
    answer({true, std::move(json_value)});
}

void Invocation::reject(std::string json_error) {
    if (!nlohmann::json::accept(json_error)) {
        reject_text("error of command " + command_ + " is not JSON text");
        return;
    }
    answer({false, std::move(json_error)});
}

void Invocation::reject_text(std::string_view text) {
    // Invalid UTF-8 is replaced, where dump would by default throw; the destructor comes through
    // here, and an exception leaving it would end the program.
    answer({false, nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void Invocation::answer(InvocationAnswer answer) {
    if (answered()) return;
    // Emptying responder_ before sending means that a further answer made during send stops at the
    // check above.
    auto responder = std::move(responder_);
    responder->send(std::move(answer));
}

}  // namespace varnok::platform
