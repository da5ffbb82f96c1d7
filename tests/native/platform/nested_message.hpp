#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnok::fixtures {

// A bridge message for `command` whose arguments hold `levels` objects, one inside the other.
inline std::string nested_message(std::string_view command, std::size_t levels) {
    std::string text = R"({"cmd":")" + std::string(command) + R"(","args":)";
    for (std::size_t i = 0; i < levels; ++i) text += R"({"a":)";
    text += "1";
    text.append(levels, '}');
    return text + "}";
}

}  // namespace varnok::fixtures
