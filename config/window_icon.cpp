/*
 * Builds the window icon by copying the bytes of each embedded icon file in list order.
 */
#include "config/window_icon.hpp"

namespace varnok {

WindowIcon default_window_icon() {
    WindowIcon icon;
    for (const auto& file : window_icon_files()) icon.png_images.push_back(file.bytes);
    return icon;
}

}  // namespace varnok
