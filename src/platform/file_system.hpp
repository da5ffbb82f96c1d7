#pragma once

#include <expected>
#include <string>

#include "platform/url.hpp"

namespace varnok::platform {

// An open file descriptor; closed when destroyed unless released.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : fd_(other.release()) {}
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The shell's file-system service: opens files named by URLs. On this platform only "file" URLs of
// the local machine (empty host or "localhost") can be opened; a network share and every other
// scheme are refused.
class FileSystemService {
public:
    // Opens a regular file for reading only: no writing, appending, truncating or creating. The
    // error is a text.
    std::expected<OpenFile, std::string> open_read_only(const Url& url) const;
};

}  // namespace varnok::platform
