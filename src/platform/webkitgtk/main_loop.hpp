#pragma once

#include <functional>

namespace varnok::platform::webkitgtk {

// Queues `task` to run on the main loop (the thread that runs GTK and WebKit); callable from any
// thread. Tasks run in the order they were posted.
void post_to_main(std::function<void()> task);

}  // namespace varnok::platform::webkitgtk
