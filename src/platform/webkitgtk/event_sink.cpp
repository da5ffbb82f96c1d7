/*
 * Carries events to the pages: emit() checks and copies the texts, then a task on the main loop
 * calls the bridge in each registered view. The registry is read only inside that task, so a view
 * closed in the meantime is skipped.
 */
#include "platform/webkitgtk/event_sink.hpp"

#include <string>

#include "platform/webkitgtk/main_loop.hpp"

namespace varnok::platform::webkitgtk {
namespace {

// The guard keeps a page without the bridge from throwing.
constexpr const char* kDispatch =
    "if (window.__FERRY_DISPATCH__) window.__FERRY_DISPATCH__(event, payload);";

void dispatch_to(WebKitWebView* view, const std::string& event, const std::string& payload) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event.c_str()));
    // Passed as an argument rather than pasted into the script, the payload needs no escaping.
    g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload.c_str()));
    // The result is not awaited: an undeliverable event is dropped.
    webkit_web_view_call_async_javascript_function(view, kDispatch, -1, g_variant_builder_end(&arguments), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void WebViewEventSink::emit(std::string_view event, std::string payload_json) {
    std::string name(event);
    // GVariant strings must be UTF-8. With an explicit length, a NUL byte also fails this check.
    if (!g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr) ||
        !g_utf8_validate(payload_json.c_str(), static_cast<gssize>(payload_json.size()), nullptr)) {
        return;
    }
    post_to_main([registry = registry_, name = std::move(name), payload = std::move(payload_json)] {
        for (WebKitWebView* view : registry->views) dispatch_to(view, name, payload);
    });
}

}  // namespace varnok::platform::webkitgtk
