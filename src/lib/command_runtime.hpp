#pragma once

#include <deque>
#include <exception>
#include <expected>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

namespace varnok {

// The asynchronous runtime of the commands: worker threads that run the command tasks, and a
// separate pool of threads for blocking work (ROM reading, hashing, decoding, writing). Created on
// first use and shared by every command; it lives as long as the process.
class CommandRuntime {
public:
    static CommandRuntime& shared();

    CommandRuntime(const CommandRuntime&) = delete;
    CommandRuntime& operator=(const CommandRuntime&) = delete;

    // Starts `task` on a worker thread and returns at once; nobody waits for it.
    void spawn(asio::awaitable<void> task);
    // As `spawn`, but the tasks given here run one at a time, in the order they were given: each
    // has ended (and answered) before the next starts. Tasks given to `spawn` do not wait for them.
    void spawn_in_turn(asio::awaitable<void> task);

    asio::thread_pool::executor_type blocking_executor() { return blocking_.get_executor(); }

private:
    CommandRuntime();

    void start_turn(asio::awaitable<void> task);
    void end_turn();

    asio::thread_pool workers_;
    asio::thread_pool blocking_;

    std::mutex turns_mutex_;
    bool turn_running_ = false;
    std::deque<asio::awaitable<void>> waiting_turns_;
};

// How a blocking function ended: its value, or the runtime's text when it did not complete.
template <class T>
using JoinResult = std::expected<T, std::string>;

namespace detail {

template <class Work>
asio::awaitable<std::invoke_result_t<Work&>> call_here(Work work) {
    co_return work();
}

}  // namespace detail

// Moves `work` to one thread of the blocking pool and awaits it without holding the caller's
// thread. An exception that escapes `work` ends it abnormally and is reported as its text.
template <class Work>
asio::awaitable<JoinResult<std::invoke_result_t<Work&>>> spawn_blocking(Work work) {
    // Awaitables are named rather than left as temporaries of the co_await expression: g++ 12
    // destroys such temporaries twice.
    std::string failure;
    try {
        auto on_blocking_thread = detail::call_here(std::move(work));
        auto completion = asio::co_spawn(CommandRuntime::shared().blocking_executor(), std::move(on_blocking_thread),
                                         asio::use_awaitable);
        co_return co_await std::move(completion);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "the task ended with an unknown failure";
    }
    co_return std::unexpected(std::move(failure));
}

}  // namespace varnok
