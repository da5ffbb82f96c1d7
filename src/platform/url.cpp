#include "platform/url.hpp"

#include <glib.h>

namespace varnok::platform {

std::expected<Url, std::string> parse_url(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::unexpected("URL contains a NUL character");
    const std::string owned(text);
    GError* error = nullptr;
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, &error);
    if (uri == nullptr) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(std::move(message));
    }
    // GLib cannot print some parsed forms (a path starting with "//" and no host) and gives NULL.
    char* normalised = g_uri_to_string(uri);
    if (normalised == nullptr) {
        g_uri_unref(uri);
        return std::unexpected("URL has no printable form");
    }
    const char* host = g_uri_get_host(uri);
    Url url{normalised, g_uri_get_scheme(uri), host ? host : "", g_uri_get_path(uri)};
    g_free(normalised);
    g_uri_unref(uri);
    return url;
}

}  // namespace varnok::platform
