/*
 * Takes a page's message from text to answer. receive parses it and joins it with its responder in
 * an Invocation, route picks the shell's own "plugin:" commands or the program's dispatcher, and
 * shell_call carries out the commands the shell knows. Ownership of the Invocation moves along
 * this path, and its last holder is expected to answer it.
 */
#include "platform/shell_calls.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/bridge_message.hpp"
#include "platform/shell_texts.hpp"

namespace varnok::platform {
namespace {

constexpr std::string_view kListen = "plugin:event|listen";
constexpr std::string_view kUnlisten = "plugin:event|unlisten";
constexpr std::string_view kSetFullscreen = "plugin:window|set_fullscreen";
constexpr std::string_view kDialogOpen = "plugin:dialog|open";

// Event names: letters, digits, "-", "/", ":" and "_".
bool valid_event_name(const nlohmann::json& value) {
    // Must come first, since get_ref throws when the value is not a string.
    if (!value.is_string()) return false;
    const auto& name = value.get_ref<const std::string&>();
    // all_of is true for an empty text, hence the separate test; unsigned char keeps bytes above
    // 0x7f within the range isalnum accepts.
    return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

// The argument `key` when `accepts` it; otherwise the call is answered with the shell's text.
std::optional<nlohmann::json> read_argument(Invocation& invocation, std::string_view key,
                                            bool (*accepts)(const nlohmann::json&), std::string_view expected) {
    auto value = invocation.argument(key);
    // A key sent as null is present, so it passes here and is judged by `accepts`. After either
    // refusal the caller must add no answer of its own.
    if (!value) {
        invocation.reject_text(missing_argument_text(invocation.command(), key));
        return std::nullopt;
    }
    if (!accepts(*value)) {
        invocation.reject_text(invalid_argument_text(invocation.command(), key, expected));
        return std::nullopt;
    }
    return value;
}

bool is_boolean(const nlohmann::json& value) { return value.is_boolean(); }
bool is_number(const nlohmann::json& value) { return value.is_number(); }

}  // namespace

ShellCalls::ShellCalls(const PermissionGrant& grant, CommandDispatcher dispatcher, bool dialog_enabled,
                       WindowControl& window)
    : grant_(grant), dispatcher_(std::move(dispatcher)), dialog_enabled_(dialog_enabled), window_(window) {}

void ShellCalls::receive(const CallSource& source, std::string_view message, const AppHandle& app,
                         std::unique_ptr<InvocationResponder> responder) const {
    // Tested before parsing, so a foreign page's text does not reach the JSON parser. No
    // Invocation exists yet, so the responder is used directly.
    if (!source.local_origin) {
        responder->send({false, nlohmann::json(foreign_page_text(source.window_label)).dump()});
        return;
    }
    auto parsed = parse_bridge_message(message);
    if (!parsed) {
        responder->send({false, nlohmann::json(parsed.error()).dump()});
        return;
    }
    route(source, std::make_unique<Invocation>(std::move(parsed->command), std::move(parsed->arguments), app,
                                               std::move(responder)));
}

void ShellCalls::route(const CallSource& source, std::unique_ptr<Invocation> invocation) const {
    // Copied, so the name stays valid whatever the dispatcher does with the invocation.
    const std::string command = invocation->command();
    // Covers the program's own commands too, which are not looked up in the grant below.
    if (!source.local_origin) {
        invocation->reject_text(permission_denied_text(command, source.window_label));
        return;
    }
    // The prefix alone decides: such a command is not offered to the dispatcher, even if the shell
    // does not know it.
    if (command.starts_with("plugin:")) {
        if (!grant_allows(grant_, command, source)) {
            invocation->reject_text(permission_denied_text(command, source.window_label));
            return;
        }
        shell_call(source, std::move(invocation));
        return;
    }
    // Calling an empty std::function would throw, so a builder without a dispatcher falls through
    // to the unknown-command answer.
    if (dispatcher_ && dispatcher_(invocation)) return;
    // The pointer is null if the dispatcher moved the invocation out and still returned false.
    if (invocation) invocation->reject_text(unknown_command_text(command));
}

void ShellCalls::shell_call(const CallSource& source, std::unique_ptr<Invocation> invocation) const {
    // A view into the invocation, so it must not be used once the invocation has been handed on.
    const std::string_view command = invocation->command();
    if (command == kListen) {
        // Nothing is registered here: a valid event name is simply acknowledged.
        if (read_argument(*invocation, "event", valid_event_name, "an event name")) invocation->resolve("null");
    } else if (command == kUnlisten) {
        // The && stops at the first refused argument, so the error sent names "event" when both
        // are bad.
        if (read_argument(*invocation, "event", valid_event_name, "an event name") &&
            read_argument(*invocation, "eventId", is_number, "a number")) {
            invocation->resolve("null");
        }
    } else if (command == kSetFullscreen) {
        if (const auto value = read_argument(*invocation, "value", is_boolean, "a boolean")) {
            window_.set_fullscreen(source.window_label, value->get<bool>());
            invocation->resolve("null");
        }
    } else if (command == kDialogOpen && dialog_enabled_) {
        // Missing options become null, which read_file_dialog_options turns into the defaults.
        auto options = read_file_dialog_options(invocation->argument("options").value_or(nullptr));
        if (!options) {
            invocation->reject_text(invalid_argument_text(command, "options", options.error()));
            return;
        }
        // The answer is now up to the window control, which receives the invocation and can give
        // it after the user has chosen.
        window_.open_file_dialog(source.window_label, std::move(*options), std::move(invocation));
    } else {
        // With the dialog plugin not enabled, "plugin:dialog|open" also ends here and is reported
        // as unknown.
        invocation->reject_text(unknown_command_text(command));
    }
}

}  // namespace varnok::platform
