#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/app_handle.hpp"

namespace varnok::platform {

// One answer to a call: JSON text of the value (ok) or of the error value (not ok).
struct InvocationAnswer {
    bool ok = false;
    std::string json;
    bool operator==(const InvocationAnswer&) const = default;
};

// Carries an answer back to the caller. The web view's responder marshals to the main loop;
// tests use one that records the answer.
class InvocationResponder {
public:
    virtual ~InvocationResponder() = default;
    // Called exactly once per invocation, from any thread.
    virtual void send(InvocationAnswer answer) = 0;
};

// One command call from a web view: its name, its arguments, the application it came to and a
// one-shot answer channel. Answering twice keeps the first answer; an invocation destroyed
// unanswered answers with `unanswered_call_text`, so no caller ever waits forever or sees an
// empty success.
class Invocation {
public:
    // `arguments` is the call's JSON object (anything else counts as no arguments).
    Invocation(std::string command, nlohmann::json arguments, AppHandle app,
               std::unique_ptr<InvocationResponder> responder);
    ~Invocation();
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    const std::string& command() const { return command_; }
    // The argument named `key` as parsed JSON; nullopt when the call did not send it.
    std::optional<nlohmann::json> argument(std::string_view key) const;
    const AppHandle& app() const { return app_; }

    // Success with a JSON text ("null" for no value). Text that is not JSON is answered as an error.
    void resolve(std::string json_value);
    // Failure with a JSON text: the error value the caller's promise rejects with.
    void reject(std::string json_error);
    // Failure with a plain text (sent as a JSON string).
    void reject_text(std::string_view text);

    bool answered() const { return responder_ == nullptr; }

private:
    void answer(InvocationAnswer answer);

    std::string command_;
    nlohmann::json arguments_;
    AppHandle app_;
    std::unique_ptr<InvocationResponder> responder_;
};

}  // namespace varnok::platform
