#pragma once

#include <span>

#include "config/app_context.hpp"
#include "config/embedded_file.hpp"

namespace varnok {

// icons/32x32.png and icons/128x128.png, compiled in at build time.
std::span<const EmbeddedFile> window_icon_files();

WindowIcon default_window_icon();

}  // namespace varnok
