/*
 * Moves the four parts into the handle; `config` and `events` must not be null, because their
 * accessors dereference them.
 */
#include "platform/app_handle.hpp"

namespace varnok::platform {

AppHandle::AppHandle(std::shared_ptr<const AppContext> config, PathResolver paths,
                     std::optional<FileSystemService> file_system, std::shared_ptr<EventSink> events)
    : config_(std::move(config)),
      paths_(std::move(paths)),
      file_system_(std::move(file_system)),
      events_(std::move(events)) {}

}  // namespace varnok::platform
