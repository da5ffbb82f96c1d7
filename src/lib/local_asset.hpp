#pragma once

#include "platform/app_handle.hpp"
#include "platform/scheme.hpp"

namespace varnok {

using LocalAssetResponse = platform::SchemeResponse;

// The "local-asset" scheme handler, called on the main thread for every request; reads the file
// synchronously. 200 with the file, its MIME type and caching headers; 403 "Forbidden path" for a
// refused path; 404 "Asset unavailable" when the cache folder or file is missing, "Asset not found"
// when it cannot be read; 500 with the error's display text without the local-data folder.
LocalAssetResponse handle_local_asset_request(const platform::AppHandle& app, const platform::SchemeRequest& request);

}  // namespace varnok
