#pragma once

#include <memory>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/event_sink.hpp"

namespace varnok::platform::webkitgtk {

// The web views that events go to; touched on the main thread only.
struct WebViewRegistry {
    std::vector<WebKitWebView*> views;
};

// Emits by evaluating the bridge's dispatcher in every registered web view.
class WebViewEventSink final : public EventSink {
public:
    explicit WebViewEventSink(std::shared_ptr<WebViewRegistry> registry) : registry_(std::move(registry)) {}
    void emit(std::string_view event, std::string payload_json) override;

private:
    std::shared_ptr<WebViewRegistry> registry_;
};

}  // namespace varnok::platform::webkitgtk
