#pragma once

#include <webkit2/webkit2.h>

#include "platform/invocation.hpp"

namespace varnok::platform::webkitgtk {

// Answers one script message: the bridge receives {"ok": true, "value": ...} or
// {"ok": false, "error": ...} as JSON text and settles its promise with it.
class ReplyResponder final : public InvocationResponder {
public:
    // Takes references to both; they are used and released on the main thread only.
    ReplyResponder(WebKitScriptMessageReply* reply, JSCContext* context);
    ~ReplyResponder() override;
    ReplyResponder(const ReplyResponder&) = delete;
    ReplyResponder& operator=(const ReplyResponder&) = delete;

    void send(InvocationAnswer answer) override;

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

}  // namespace varnok::platform::webkitgtk
