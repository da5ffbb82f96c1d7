#pragma once

#include <string>
#include <string_view>

namespace varnok::platform {

// Sends events to every web view of the application.
class EventSink {
public:
    virtual ~EventSink() = default;

    // Callable from any thread; returns without waiting for delivery. `payload_json` is JSON text.
    // An event that cannot be delivered (no web view, nobody listening) is dropped silently.
    virtual void emit(std::string_view event, std::string payload_json) = 0;
};

}  // namespace varnok::platform
