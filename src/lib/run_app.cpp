/*
 * Starts the application: it registers plugins, the asset scheme and the command handler, then
 * builds the configuration on a helper thread and passes both to the application. A configuration
 * failure ends the process here, while a failed application build is printed and returned from.
 */
#include "lib/run_app.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "config/app_context.hpp"
#include "lib/commands.hpp"
#include "lib/local_asset.hpp"
#include "platform/application.hpp"

namespace varnok {
namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
constexpr int kFatalConfigurationStatus = 101;

// Lives on the creating thread's stack and is shared without a lock. The creator leaves it alone
// until the join, after which either `context` is set or `failure` tells why not.
struct ContextThreadWork {
    std::unique_ptr<EmbeddedAssetTable> assets;
    std::optional<AppContext> context;
    std::string failure;
};

void* context_thread_body(void* data) {
    auto* work = static_cast<ContextThreadWork*>(data);
    pthread_setname_np(pthread_self(), "app-context");
    // An exception leaving a thread's start function would terminate the process, so it is carried
    // back as text.
    try {
        work->context = app_context_thread_main(std::move(work->assets));
    } catch (const std::exception& error) {
        work->failure = error.what();
    } catch (...) {
        work->failure = "unknown failure";
    }
    return nullptr;
}

[[noreturn]] void fatal_configuration(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(kFatalConfigurationStatus);
}

// Builds the configuration on a thread with an 8 MiB stack and waits for it at once.
AppContext create_context_on_thread() {
    ContextThreadWork work{compiled_asset_table(), std::nullopt, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int status = pthread_attr_setstacksize(&attributes, kContextThreadStack);
    pthread_t thread{};
    // Pthread functions return their error number and do not set errno, so `status` keeps the
    // first failure and goes to strerror.
    if (status == 0) status = pthread_create(&thread, &attributes, context_thread_body, &work);
    pthread_attr_destroy(&attributes);
    if (status != 0) fatal_configuration(std::string("unable to create thread with 8MiB stack: ") + std::strerror(status));
    // The join must come before `work` is read or goes out of scope, since the thread writes into
    // it.
    if (const int joined = pthread_join(thread, nullptr); joined != 0) {
        fatal_configuration(std::string("creating the generated application configuration failed: ") +
                            std::strerror(joined));
    }
    if (!work.context) {
        fatal_configuration("creating the generated application configuration failed: " + work.failure);
    }
    return std::move(*work.context);
}

}  // namespace

void run_app() {
    platform::ApplicationBuilder builder;
    builder.plugin(platform::Plugin::Dialog)
        .plugin(platform::Plugin::FileSystem)
        .register_uri_scheme("local-asset", handle_local_asset_request)
        .invoke_handler(invoke_handler);
    // The configuration is an argument, so it is complete before the application build begins. Its
    // failure exits with status 101 and never gets back to main.
    auto application = platform::build_application(std::move(builder), create_context_on_thread());
    if (!application) {
        std::fprintf(stderr, "[src] fatal application error: %s\n", application.error().c_str());
        return;
    }
    (*application)->run();
}

}  // namespace varnok
