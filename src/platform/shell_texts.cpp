/*
 * Formats plain-text answers from the names it is handed and returns them as new strings. The text
 * for a missing argument is built inside the one for an invalid argument, so both failures open
 * the same way.
 */
#include "platform/shell_texts.hpp"

#include <fmt/format.h>

namespace varnok::platform {

std::string unknown_command_text(std::string_view command) { return fmt::format("command {} not found", command); }

std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view reason) {
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

std::string missing_argument_text(std::string_view command, std::string_view key) {
    // Command `open` without key `path` gives "invalid args `path` for command `open`: command
    // open missing required key path".
    return invalid_argument_text(command, key, fmt::format("command {} missing required key {}", command, key));
}

std::string permission_denied_text(std::string_view command, std::string_view window_label) {
    return fmt::format("{} not allowed on window \"{}\": the permission grant does not include it", command,
                       window_label);
}

std::string foreign_page_text(std::string_view window_label) {
    return fmt::format("calls are not allowed on window \"{}\" from this page: it is not one of the application's",
                       window_label);
}

std::string unanswered_call_text(std::string_view command) {
    return fmt::format("command {} ended without an answer", command);
}

}  // namespace varnok::platform
