/*
 * Turns a named call from the shell into a task on the command runtime. The handler finds the name
 * in a table, and the coroutine listed there takes ownership of the call, reads its arguments and
 * hands a blocking body to answer_from_worker, which sends the answer. A bad argument is answered
 * earlier and ends the task before any blocking work starts.
 */
#include "lib/commands.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_bodies.hpp"
#include "lib/command_runtime.hpp"
#include "lib/command_task.hpp"
#include "pipeline/record_json.hpp"
#include "platform/shell_texts.hpp"

namespace varnok {
namespace {

using platform::Invocation;

std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

JsonReadResult<std::string> text_from_json(const nlohmann::json& value) {
    // Nothing is converted to text: the number 7 gives "invalid type: number, expected a string",
    // which becomes part of the answer.
    if (!value.is_string())
        return std::unexpected("invalid type: " + std::string(value.type_name()) + ", expected a string");
    return value.get<std::string>();
}

// The argument `key` as read by `read`. When it is missing or does not read, the call is answered
// with the shell's invalid-argument text and nothing is returned.
template <class Read>
auto read_argument(Invocation& call, std::string_view key, Read read)
    -> std::optional<typename std::invoke_result_t<Read, const nlohmann::json&>::value_type> {
    const auto value = call.argument(key);
    if (!value) {
        call.reject_text(platform::missing_argument_text(call.command(), key));
        return std::nullopt;
    }
    // Both failure paths have already answered the call, so a task that gets nullopt must end
    // without answering again.
    auto parsed = read(*value);
    if (!parsed) {
        call.reject_text(platform::invalid_argument_text(call.command(), key, parsed.error()));
        return std::nullopt;
    }
    return std::move(*parsed);
}

asio::awaitable<void> get_rom_cache_state_task(std::unique_ptr<Invocation> call) {
    // The handle is taken first because `call` is moved away below; the lambda keeps its own copy
    // for the blocking thread.
    const platform::AppHandle app = call->app();
    auto answering = answer_from_worker(
        std::move(call), [app] { return get_rom_cache_state_blocking(app); },
        [](const RomCacheState& state) { return as_text(serialize_rom_cache_state(state)); });
    co_await std::move(answering);
}

asio::awaitable<void> verify_single_rom_slot_task(std::unique_ptr<Invocation> call) {
    const platform::AppHandle app = call->app();
    // Arguments are read one after the other, so when both are bad only "slotId" is answered.
    const auto slot = read_argument(*call, "slotId", slot_id_from_json);
    if (!slot) co_return;
    auto uri_or_path = read_argument(*call, "uriOrPath", text_from_json);
    if (!uri_or_path) co_return;
    auto answering = answer_from_worker(
        std::move(call),
        [app, slot = *slot, uri_or_path = std::move(*uri_or_path)] {
            return verify_single_rom_slot_blocking(app, slot, uri_or_path);
        },
        [](const VerifiedSlotRecord& record) { return as_text(serialize_verified_record(record)); });
    co_await std::move(answering);
}

asio::awaitable<void> bake_all_rom_slots_task(std::unique_ptr<Invocation> call) {
    const platform::AppHandle app = call->app();
    auto request = read_argument(*call, "request", deserialize_bake_request);
    if (!request) co_return;
    // The lambda is mutable so that the request can be moved on into the bake, which means the
    // body can run only once.
    auto answering = answer_from_worker(
        std::move(call),
        [app, request = std::move(*request)]() mutable { return bake_all_rom_slots_blocking(app, std::move(request)); },
        [](const CacheLockManifest& manifest) { return as_text(serialize_manifest(manifest)); });
    co_await std::move(answering);
}

asio::awaitable<void> clear_rom_cache_task(std::unique_ptr<Invocation> call) {
    const platform::AppHandle app = call->app();
    // No writer is needed: a void result is answered with "null", and the default writer, a null
    // pointer, is not called. A body that returns a value must come with a writer.
    auto answering = answer_from_worker(std::move(call), [app] { return clear_rom_cache_blocking(app); });
    co_await std::move(answering);
}

struct Command {
    std::string_view name;
    asio::awaitable<void> (*task)(std::unique_ptr<Invocation>);
    // Commands that write or remove cache files take turns, so that no answer is overtaken by
    // another change of the disk (a clear under a running bake would gut the cache it reports).
    bool changes_cache;
};

constexpr std::array<Command, 4> kCommands{{
    {"get_rom_cache_state", get_rom_cache_state_task, false},
    {"verify_single_rom_slot", verify_single_rom_slot_task, false},
    {"bake_all_rom_slots", bake_all_rom_slots_task, true},
    {"clear_rom_cache", clear_rom_cache_task, true},
}};

}  // namespace

bool invoke_handler(std::unique_ptr<Invocation>& invocation) {
    if (!invocation) return false;
    const auto found = std::ranges::find(kCommands, std::string_view(invocation->command()), &Command::name);
    if (found == kCommands.end()) return false;
    // The invocation is moved only after its name was found, so an unknown command leaves it with
    // the caller. This call just stores it in the coroutine, whose body starts once the runtime
    // runs it.
    auto task = found->task(std::move(invocation));
    if (found->changes_cache) {
        CommandRuntime::shared().spawn_in_turn(std::move(task));
    } else {
        CommandRuntime::shared().spawn(std::move(task));
    }
    return true;
}

}  // namespace varnok
