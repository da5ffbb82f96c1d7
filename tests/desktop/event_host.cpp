// The shell with the program's configuration and a test dispatcher: "emit_from_worker" emits two
// events from a worker thread, then answers. Lets the desktop test follow an event from a worker
// through the main loop to the page's listeners.

#include <cstdio>
#include <memory>
#include <thread>

#include "config/app_context.hpp"
#include "platform/application.hpp"

namespace {

bool emit_from_worker(std::unique_ptr<varnok::platform::Invocation>& invocation) {
    if (invocation->command() != "emit_from_worker") return false;
    std::thread([call = std::move(invocation)] {
        call->app().events().emit("worker-event", R"({"n":1})");
        call->app().events().emit("worker-event", R"({"n":2})");
        call->resolve("null");
    }).detach();
    return true;
}

}  // namespace

int main() {
    varnok::platform::ApplicationBuilder builder;
    builder.invoke_handler(emit_from_worker);
    auto application = varnok::platform::build_application(
        std::move(builder), varnok::create_app_context(varnok::compiled_asset_table()));
    if (!application) {
        std::fprintf(stderr, "%s\n", application.error().c_str());
        return 1;
    }
    (*application)->run();
}
