#pragma once

// Test doubles of the shell for commands and handlers: an application handle without a window,
// invocations whose answer lands in a future, and an event sink that records what it emits.

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/invocation.hpp"

namespace varnok::fixtures {

// Records every emitted event; safe to call from worker threads.
class RecordingEventSink final : public platform::EventSink {
public:
    void emit(std::string_view event, std::string payload_json) override {
        std::lock_guard lock(mutex_);
        events_.emplace_back(std::string(event), std::move(payload_json));
    }
    std::vector<std::pair<std::string, std::string>> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> events_;
};

// An environment made of the given variables only.
inline platform::EnvironmentLookup fake_environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// The program's configuration (with an empty asset table), the file-system service and a path
// resolver whose local data home is `data_home` (no folder at all when empty).
inline platform::AppHandle test_app_handle(const std::filesystem::path& data_home = {},
                                           std::shared_ptr<platform::EventSink> events =
                                               std::make_shared<RecordingEventSink>()) {
    auto config = std::make_shared<const AppContext>(create_app_context(std::make_unique<EmbeddedAssetTable>()));
    std::map<std::string, std::string> variables;
    if (!data_home.empty()) variables["XDG_DATA_HOME"] = data_home.string();
    platform::PathResolver paths(config->identifier, fake_environment(std::move(variables)));
    return platform::AppHandle(std::move(config), std::move(paths), platform::FileSystemService{}, std::move(events));
}

class FutureResponder final : public platform::InvocationResponder {
public:
    explicit FutureResponder(std::promise<platform::InvocationAnswer> promise) : promise_(std::move(promise)) {}
    void send(platform::InvocationAnswer answer) override { promise_.set_value(std::move(answer)); }

private:
    std::promise<platform::InvocationAnswer> promise_;
};

// An invocation as the web view would send it; `answer` becomes ready when it is answered.
struct RecordedInvocation {
    std::unique_ptr<platform::Invocation> invocation;
    std::future<platform::InvocationAnswer> answer;

    // The answer, waiting up to `timeout` for it (a command that never answers fails the test).
    std::optional<platform::InvocationAnswer> wait(std::chrono::seconds timeout = std::chrono::seconds(30)) {
        if (answer.wait_for(timeout) != std::future_status::ready) return std::nullopt;
        return answer.get();
    }
};

inline RecordedInvocation record_invocation(std::string command, nlohmann::json arguments,
                                            platform::AppHandle app = test_app_handle()) {
    std::promise<platform::InvocationAnswer> promise;
    auto answer = promise.get_future();
    auto invocation = std::make_unique<platform::Invocation>(std::move(command), std::move(arguments), std::move(app),
                                                             std::make_unique<FutureResponder>(std::move(promise)));
    return {std::move(invocation), std::move(answer)};
}

}  // namespace varnok::fixtures
