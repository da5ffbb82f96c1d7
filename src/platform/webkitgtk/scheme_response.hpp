#pragma once

#include <webkit2/webkit2.h>

#include "platform/scheme.hpp"

namespace varnok::platform::webkitgtk {

// The request as the shell's handlers see it.
SchemeRequest read_scheme_request(WebKitURISchemeRequest* request);

// Finishes the web view's request with the complete response.
void finish_scheme_request(WebKitURISchemeRequest* request, const SchemeResponse& response);

}  // namespace varnok::platform::webkitgtk
