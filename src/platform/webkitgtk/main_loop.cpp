/*
 * Passes a heap copy of the task to GLib's default main loop; the destroy callback deletes it
 * after its single run.
 */
#include "platform/webkitgtk/main_loop.hpp"

#include <glib.h>

namespace varnok::platform::webkitgtk {

void post_to_main(std::function<void()> task) {
    using Task = std::function<void()>;
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<Task*>(data))();
            return G_SOURCE_REMOVE;
        },
        new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace varnok::platform::webkitgtk
