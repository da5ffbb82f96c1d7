#pragma once

#include <string>
#include <string_view>

namespace varnok::platform {

// The shell's own plain-text answers. A dispatcher uses them for the calls it refuses itself.

// A command name that nobody handles.
std::string unknown_command_text(std::string_view command);
// An argument that does not read as its type; `reason` is the reader's message.
std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view reason);
// An argument the call did not send.
std::string missing_argument_text(std::string_view command, std::string_view key);
// A shell call that the permission grant does not allow from this window or origin.
std::string permission_denied_text(std::string_view command, std::string_view window_label);
// Any call from a page that is not one of the application's own, whatever it asks.
std::string foreign_page_text(std::string_view window_label);
// A call whose handler let go of it without answering.
std::string unanswered_call_text(std::string_view command);

}  // namespace varnok::platform
