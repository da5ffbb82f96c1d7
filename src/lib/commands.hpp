#pragma once

#include <memory>

#include "platform/invocation.hpp"

namespace varnok {

// The command dispatcher installed at start-up; called on the main thread. Takes exactly
// "get_rom_cache_state", "verify_single_rom_slot", "bake_all_rom_slots" and "clear_rom_cache":
// it moves the invocation out of `invocation` into that command's task on the command runtime and
// returns true at once. The bake and the clear run one at a time in the order they arrive; the
// other two never wait for them. Any other name returns false and leaves the invocation to the shell.
bool invoke_handler(std::unique_ptr<platform::Invocation>& invocation);

}  // namespace varnok
