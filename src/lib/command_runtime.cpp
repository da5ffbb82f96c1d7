#include "lib/command_runtime.hpp"

#include <asio/detached.hpp>

namespace varnok {
namespace {

// Tasks only read arguments and write answers; the work itself runs on the blocking pool, which is
// large enough that a bake, a clear and a verify can run side by side.
constexpr std::size_t kWorkerThreads = 2;
constexpr std::size_t kBlockingThreads = 8;

}  // namespace

CommandRuntime::CommandRuntime() : workers_(kWorkerThreads), blocking_(kBlockingThreads) {}

// Never destroyed: at exit nothing waits for a worker that may still be busy, and no worker outlives
// the libraries it uses while they are torn down.
CommandRuntime& CommandRuntime::shared() {
    static CommandRuntime* const runtime = new CommandRuntime;
    return *runtime;
}

void CommandRuntime::spawn(asio::awaitable<void> task) {
    asio::co_spawn(workers_.get_executor(), std::move(task), asio::detached);
}

}  // namespace varnok
