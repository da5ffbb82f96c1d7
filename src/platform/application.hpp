#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/invocation.hpp"
#include "platform/scheme.hpp"

namespace varnok {
struct AppContext;
}

namespace varnok::platform {

// Services the shell offers once added to the builder.
enum class Plugin : std::uint8_t {
    Dialog,      // the file-open dialog ("plugin:dialog|open")
    FileSystem,  // AppHandle::file_system()
};

// Receives every command call that is not a shell call. Returns true when it took the
// invocation (it then moves it out of `invocation` and answers it, maybe later and from another
// thread); false leaves it with the shell, which answers `unknown_command_text`.
using CommandDispatcher = std::function<bool(std::unique_ptr<Invocation>& invocation)>;

// What the program registers before the application is built.
class ApplicationBuilder {
public:
    ApplicationBuilder& plugin(Plugin plugin);
    // Custom schemes are registered secure and CORS-enabled, so the page can fetch, draw and play
    // from them; the handler is called on the main thread.
    ApplicationBuilder& register_uri_scheme(std::string name, SchemeHandler handler);
    ApplicationBuilder& invoke_handler(CommandDispatcher dispatcher);

    const std::vector<Plugin>& plugins() const { return plugins_; }
    bool has_plugin(Plugin plugin) const;
    const std::vector<std::pair<std::string, SchemeHandler>>& schemes() const { return schemes_; }
    const CommandDispatcher& dispatcher() const { return dispatcher_; }

private:
    std::vector<Plugin> plugins_;
    std::vector<std::pair<std::string, SchemeHandler>> schemes_;
    CommandDispatcher dispatcher_;
};

// The built application: its windows are open once it runs.
class Application {
public:
    virtual ~Application() = default;
    // Runs the event loop on the calling (main) thread. Closing the last window ends the process
    // with status 0; this call never returns.
    [[noreturn]] virtual void run() = 0;
};

// Builds the application from the builder and the configuration; the error is a display text.
// Implemented by the web-view backend.
std::expected<std::unique_ptr<Application>, std::string> build_application(ApplicationBuilder builder,
                                                                           AppContext context);

}  // namespace varnok::platform
