/*
 * Wraps an answer in a JSON envelope and returns it to the page from a main-loop task. The tasks
 * capture the pointers and not the responder, so it may be destroyed right after send().
 */
#include "platform/webkitgtk/reply_responder.hpp"

#include <string>

#include "platform/webkitgtk/main_loop.hpp"

namespace varnok::platform::webkitgtk {
namespace {

void release(WebKitScriptMessageReply* reply, JSCContext* context) {
    // send() clears the pointers, so the destructor then releases nothing.
    if (reply == nullptr) return;
    post_to_main([reply, context] {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    });
}

}  // namespace

ReplyResponder::ReplyResponder(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

ReplyResponder::~ReplyResponder() { release(reply_, context_); }

void ReplyResponder::send(InvocationAnswer answer) {
    std::string envelope = answer.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
    // The JSON is inserted unquoted and must be complete: `null` gives {"ok":true,"value":null}.
    envelope.append(answer.json).append("}");
    post_to_main([reply = reply_, context = context_, envelope = std::move(envelope)] {
        JSCValue* value = jsc_value_new_string(context, envelope.c_str());
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
    });
    // Queued behind the answer, so the references outlive it.
    release(reply_, context_);
    reply_ = nullptr;
    context_ = nullptr;
}

}  // namespace varnok::platform::webkitgtk
