#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <asio/awaitable.hpp>

#include "error/rom_extractor_error.hpp"
#include "lib/command_runtime.hpp"
#include "platform/invocation.hpp"

namespace varnok {

// Answers with the error object {"code", "message"}; when that object cannot be written, with a
// JSON string holding the writer's message.
void answer_error(platform::Invocation& call, const RomExtractorError& error);

// The answer of a worker that did not complete: "IO", "worker join error: " and the runtime's text.
RomExtractorError worker_join_error(const std::string& failure);

// The second half of every command task: runs `body` on one blocking thread, awaits it, and
// answers `call` exactly once: the value written by `write` (a body of RomResult<void> answers
// null), the body's error object, or the worker join error.
template <class Body, class Write = std::nullptr_t>
asio::awaitable<void> answer_from_worker(std::unique_ptr<platform::Invocation> call, Body body, Write write = nullptr) {
    auto worker = spawn_blocking(std::move(body));
    auto joined = co_await std::move(worker);
    if (!joined) {
        answer_error(*call, worker_join_error(joined.error()));
        co_return;
    }
    auto& result = *joined;
    if (!result) {
        answer_error(*call, result.error());
        co_return;
    }
    if constexpr (std::is_void_v<typename std::remove_cvref_t<decltype(result)>::value_type>) {
        call->resolve("null");
    } else {
        call->resolve(write(*result));
    }
}

}  // namespace varnok
