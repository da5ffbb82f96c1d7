/*
 * Opens the local file that a URL names and hands the descriptor to an OpenFile, which closes it.
 * local_path_of checks scheme and host before converting the URL to a path, and each failure comes
 * back as text.
 */
#include "platform/file_system.hpp"

#include <unistd.h>

#include <fmt/format.h>
#include <glib.h>

#include "io/regular_file.hpp"

namespace varnok::platform {
namespace {

bool is_local_host(const std::string& host) {
    return host.empty() || g_ascii_strcasecmp(host.c_str(), "localhost") == 0;
}

std::expected<std::string, std::string> local_path_of(const Url& url) {
    if (url.scheme != "file") {
        return std::unexpected(fmt::format("unsupported URL scheme \"{}\": only file URLs can be opened", url.scheme));
    }
    if (!is_local_host(url.host)) {
        return std::unexpected(fmt::format("network share \"{}\" is not supported: only local files can be opened",
                                           url.host));
    }
    GError* error = nullptr;
    char* path = g_filename_from_uri(url.text.c_str(), nullptr, &error);
    if (path == nullptr) {
        // Copied first, because g_error_free releases the message too.
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(std::move(message));
    }
    // GLib allocated the path, so it is copied and then released with g_free.
    std::string owned = path;
    g_free(path);
    return owned;
}

}  // namespace

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    // Without this test, self-assignment would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

std::expected<OpenFile, std::string> FileSystemService::open_read_only(const Url& url) const {
    auto path = local_path_of(url);
    if (!path) return std::unexpected(std::move(path.error()));
    auto fd = open_regular_file(*path);
    if (!fd) return std::unexpected(fd.error().text());
    return OpenFile(*fd);
}

}  // namespace varnok::platform
