#pragma once

#include <span>

#include "config/embedded_file.hpp"

namespace varnok::platform {

// The scripts the shell injects into every page before any page script runs: the bridge object
// and the media-source shim (src/platform/scripts/). Compiled in from their files at build time.
std::span<const EmbeddedFile> injected_scripts();

}  // namespace varnok::platform
