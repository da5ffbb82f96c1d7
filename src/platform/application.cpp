/*
 * Collects plugins, URI schemes and the command dispatcher for build_application, each setter
 * returning the builder for chaining.
 */
#include "platform/application.hpp"

#include <algorithm>

namespace varnok::platform {

ApplicationBuilder& ApplicationBuilder::plugin(Plugin plugin) {
    // Adding a plugin again keeps the single first entry.
    if (!has_plugin(plugin)) plugins_.push_back(plugin);
    return *this;
}

ApplicationBuilder& ApplicationBuilder::register_uri_scheme(std::string name, SchemeHandler handler) {
    // Names are not compared, so a repeated name adds a second entry.
    schemes_.emplace_back(std::move(name), std::move(handler));
    return *this;
}

ApplicationBuilder& ApplicationBuilder::invoke_handler(CommandDispatcher dispatcher) {
    // A later dispatcher replaces the earlier one.
    dispatcher_ = std::move(dispatcher);
    return *this;
}

bool ApplicationBuilder::has_plugin(Plugin plugin) const {
    return std::ranges::find(plugins_, plugin) != plugins_.end();
}

}  // namespace varnok::platform
