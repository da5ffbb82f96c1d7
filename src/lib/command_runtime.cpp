#include "lib/command_runtime.hpp"

#include <optional>

#include <asio/detached.hpp>

namespace varnok {
namespace {

// Tasks only read arguments and write answers; the work itself runs on the blocking pool, which is
// large enough that state reads and verifies run beside a bake.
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

void CommandRuntime::spawn_in_turn(asio::awaitable<void> task) {
    {
        std::lock_guard lock(turns_mutex_);
        if (turn_running_) {
            waiting_turns_.push_back(std::move(task));
            return;
        }
        turn_running_ = true;
    }
    start_turn(std::move(task));
}

void CommandRuntime::start_turn(asio::awaitable<void> task) {
    asio::co_spawn(workers_.get_executor(), std::move(task), [this](const std::exception_ptr&) { end_turn(); });
}

void CommandRuntime::end_turn() {
    std::optional<asio::awaitable<void>> next;
    {
        std::lock_guard lock(turns_mutex_);
        if (waiting_turns_.empty()) {
            turn_running_ = false;
            return;
        }
        next.emplace(std::move(waiting_turns_.front()));
        waiting_turns_.pop_front();
    }
    start_turn(std::move(*next));
}

}  // namespace varnok
