#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace varnok::platform {

// A parsed absolute URL; `path` keeps its percent-encoding.
struct Url {
    std::string text;  // the normalised form
    std::string scheme;
    std::string host;  // empty when the URL has none
    std::string path;
};

// Parses an absolute URL (RFC 3986); the error is the parser's text.
std::expected<Url, std::string> parse_url(std::string_view text);

}  // namespace varnok::platform
