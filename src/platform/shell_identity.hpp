#pragma once

#include <string_view>

namespace varnok::platform {

// Our web-view shell: its name and major version appear in the package description.
inline constexpr std::string_view kShellName = "Ferry";
inline constexpr int kShellMajorVersion = 1;

// The front end is served from this scheme of the shell's own; its pages have this origin.
inline constexpr std::string_view kAppScheme = "ferry";
inline constexpr std::string_view kAppOrigin = "ferry://localhost";

}  // namespace varnok::platform
