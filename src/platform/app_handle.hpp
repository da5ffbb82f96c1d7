#pragma once

#include <memory>
#include <optional>

#include "platform/event_sink.hpp"
#include "platform/file_system.hpp"
#include "platform/path_resolver.hpp"

namespace varnok {
struct AppContext;
}

namespace varnok::platform {

// What a command or a scheme handler reaches the application through: its configuration, the
// path resolver, the file-system service (when its plugin was added) and event emission.
// Cheap to copy and safe to use from any thread.
class AppHandle {
public:
    AppHandle(std::shared_ptr<const AppContext> config, PathResolver paths,
              std::optional<FileSystemService> file_system, std::shared_ptr<EventSink> events);

    const AppContext& config() const { return *config_; }
    const PathResolver& path() const { return paths_; }
    // Null unless the file-system plugin was added to the builder.
    const FileSystemService* file_system() const { return file_system_ ? &*file_system_ : nullptr; }
    EventSink& events() const { return *events_; }

private:
    std::shared_ptr<const AppContext> config_;
    PathResolver paths_;
    std::optional<FileSystemService> file_system_;
    std::shared_ptr<EventSink> events_;
};

}  // namespace varnok::platform
