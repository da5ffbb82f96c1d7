/*
 * Opens a path and then examines the descriptor instead of the path, so the file tested is the one
 * handed back even if the path is replaced meanwhile.
 */
#include "io/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

namespace varnok {
namespace {

// Call this straight after the failed call, before another one can overwrite errno.
RomExtractorError errno_error() { return rom_error_from_io(std::error_code(errno, std::generic_category())); }

RomResult<void> check_regular(int fd, const std::filesystem::path& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno_error());
    if (S_ISDIR(st.st_mode)) return fail(rom_error_from_io(std::make_error_code(std::errc::is_a_directory)));
    if (!S_ISREG(st.st_mode)) {
        return fail(RomExtractorError::io(fmt::format("\"{}\" is not a regular file", path.string())));
    }
    // Only O_NONBLOCK is cleared; the other status flags are written back as they were read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno_error());
    return {};
}

}  // namespace

RomResult<int> open_regular_file(const std::filesystem::path& path, int extra_flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extra_flags);
    if (fd < 0) return fail(errno_error());
    // The error is already built when the descriptor is closed, so close cannot change its text.
    if (auto regular = check_regular(fd, path); !regular) {
        ::close(fd);
        return fail(std::move(regular.error()));
    }
    return fd;
}

}  // namespace varnok
