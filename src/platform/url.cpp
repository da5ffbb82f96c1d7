/*
 * Turns text into a Url through GLib's parser, copying the parts out of the GUri before it is
 * released.
 */
#include "platform/url.hpp"

#include <glib.h>

namespace varnok::platform {

std::expected<Url, std::string> parse_url(std::string_view text) {
    // c_str() ends at the first NUL, so GLib would otherwise parse and accept only the text before
    // it.
    if (text.find('\0') != std::string_view::npos) return std::unexpected("URL contains a NUL character");
    const std::string owned(text);
    GError* error = nullptr;
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, &error);
    if (uri == nullptr) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(std::move(message));
    }
    // GLib parses but cannot print a path that starts with "//" when there is no host.
    const char* host = g_uri_get_host(uri);
    const char* path = g_uri_get_path(uri);
    if (host == nullptr && path[0] == '/' && path[1] == '/') {
        g_uri_unref(uri);
        return std::unexpected("URL path starts with \"//\" but has no host");
    }
    char* normalised = g_uri_to_string(uri);
    // The getters return strings that belong to `uri`, so the copies are made before the unref
    // below.
    Url url{normalised, g_uri_get_scheme(uri), host ? host : "", path};
    g_free(normalised);
    g_uri_unref(uri);
    return url;
}

}  // namespace varnok::platform
