#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace varnok::platform {

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// The shell's path resolver. The application-local-data folder is $XDG_DATA_HOME (else
// $HOME/.local/share) joined with the application identifier; it is neither created nor checked.
class PathResolver {
public:
    explicit PathResolver(std::string identifier, EnvironmentLookup environment = process_environment);

    // The error is a text naming what is missing.
    std::expected<std::filesystem::path, std::string> app_local_data_dir() const;

private:
    std::string identifier_;
    EnvironmentLookup environment_;
};

}  // namespace varnok::platform
