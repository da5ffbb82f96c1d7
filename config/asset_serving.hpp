#pragma once

#include <string>
#include <string_view>

#include "config/embedded_asset_table.hpp"
#include "platform/scheme.hpp"

namespace varnok {

struct AppContext;

// The lookup key of a request path: one trailing "/" removed, percent-decoded, one leading "/"
// removed, empty made "index.html".
std::string app_asset_key(std::string_view request_path);

// The file a request path answers with: the key itself, then key + ".html", key + "/index.html"
// and "index.html". Null only when the table has no "index.html".
const EmbeddedAsset* resolve_app_asset(const EmbeddedAssetTable& table, std::string_view request_path);

// MIME type by the file name's extension.
std::string_view asset_mime_type(std::string_view path);

// The answer of the application scheme for a request path. HTML answers carry the content
// security policy with the global and page script hashes and fresh script and style nonces.
platform::SchemeResponse serve_app_asset(const AppContext& context, std::string_view request_path);

}  // namespace varnok
