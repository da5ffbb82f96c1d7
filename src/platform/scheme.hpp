#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "io/bytes.hpp"

namespace varnok::platform {

class AppHandle;

// Header names and values, in order.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request of a custom URI scheme, as the web view sent it.
struct SchemeRequest {
    std::string method;
    std::string uri;
    HeaderList headers;
    Bytes body;
};

// The complete answer. A "content-type" header also sets the response's MIME type.
struct SchemeResponse {
    std::uint16_t status = 200;
    HeaderList headers;
    Bytes body;
};

// Called on the main thread, once per request; returns the whole response synchronously.
using SchemeHandler = std::function<SchemeResponse(const AppHandle& app, const SchemeRequest& request)>;

}  // namespace varnok::platform
