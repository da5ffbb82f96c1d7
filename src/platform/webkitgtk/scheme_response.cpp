/*
 * Translates between WebKit's scheme requests and the shell's own request and response types.
 * Reading copies the method, URI, headers and body into a SchemeRequest; finishing copies a
 * SchemeResponse into GLib objects that WebKit can go on reading later.
 */
#include "platform/webkitgtk/scheme_response.hpp"

#include <array>

#include <libsoup/soup.h>

namespace varnok::platform::webkitgtk {
namespace {

Bytes read_body(WebKitURISchemeRequest* request) {
    Bytes body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) return body;
    // Reads block until data arrives and may return less than a full chunk; 40000 bytes take at
    // least three reads.
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        const gssize n = g_input_stream_read(stream, chunk.data(), chunk.size(), nullptr, nullptr);
        // Zero is the end of the stream and a negative count an error; both keep what has been
        // read so far.
        if (n <= 0) break;
        body.insert(body.end(), chunk.begin(), chunk.begin() + n);
    }
    g_object_unref(stream);
    return body;
}

}  // namespace

SchemeRequest read_scheme_request(WebKitURISchemeRequest* request) {
    SchemeRequest out;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    out.method = method ? method : "GET";
    out.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        // A header that occurs more than once gives one list entry per occurrence.
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char* value, gpointer data) {
                static_cast<HeaderList*>(data)->emplace_back(name, value);
            },
            &out.headers);
    }
    out.body = read_body(request);
    return out;
}

void finish_scheme_request(WebKitURISchemeRequest* request, const SchemeResponse& response) {
    // g_bytes_new copies the body, so `response` may go away while WebKit still reads the stream.
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* answer =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
    webkit_uri_scheme_response_set_status(answer, response.status, soup_status_get_phrase(response.status));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) {
        // The name is compared without regard to case. The type is set on the answer itself and
        // also stays among the headers.
        if (g_ascii_strcasecmp(name.c_str(), "content-type") == 0) {
            webkit_uri_scheme_response_set_content_type(answer, value.c_str());
        }
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    // This call takes ownership of `headers`, which is why they are not released below.
    webkit_uri_scheme_response_set_http_headers(answer, headers);
    webkit_uri_scheme_request_finish_with_response(request, answer);
    g_object_unref(answer);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace varnok::platform::webkitgtk
