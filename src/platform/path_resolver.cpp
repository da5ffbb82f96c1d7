/*
 * Derives the application's data folder from environment variables alone, without touching the
 * disk. The lookup function runs on each call, so later changes of the environment take effect.
 */
#include "platform/path_resolver.hpp"

#include <cstdlib>

namespace varnok::platform {
namespace {

// Relative values are ignored, as the base-directory convention asks.
std::optional<std::filesystem::path> absolute_variable(const EnvironmentLookup& environment, const char* name) {
    const auto value = environment(name);
    // An empty variable counts as unset, which lets the next candidate be tried.
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied because later changes to the environment may invalidate getenv's pointer.
    return std::string(value);
}

PathResolver::PathResolver(std::string identifier, EnvironmentLookup environment)
    : identifier_(std::move(identifier)), environment_(std::move(environment)) {}

std::expected<std::filesystem::path, std::string> PathResolver::app_local_data_dir() const {
    // With XDG_DATA_HOME "data" and HOME "/home/u", the relative value is skipped and the folder
    // lies under "/home/u/.local/share".
    if (auto data_home = absolute_variable(environment_, "XDG_DATA_HOME")) return *data_home / identifier_;
    if (auto home = absolute_variable(environment_, "HOME")) return *home / ".local" / "share" / identifier_;
    return std::unexpected("neither XDG_DATA_HOME nor HOME names an absolute folder");
}

}  // namespace varnok::platform
