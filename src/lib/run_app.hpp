#pragma once

namespace varnok {

// Registers the program's services, scheme and commands, builds the configuration on its own
// thread, builds the application and runs its event loop. Returns only when building the
// application failed (after one line on standard error); closing the window ends the process.
void run_app();

}  // namespace varnok
