#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/file_dialog_options.hpp"
#include "platform/invocation.hpp"

namespace varnok::platform::webkitgtk {

// Shows GTK's file-open dialog over `parent` and answers with the chosen file's path (its file URL
// when the path is not UTF-8 text) or null when cancelled.
void show_file_dialog(GtkWindow* parent, const FileDialogOptions& options, std::unique_ptr<Invocation> invocation);

}  // namespace varnok::platform::webkitgtk
