/*
 * Gives the RomFile interface two backings, a file descriptor and a byte buffer, each with one
 * current position that seeks and reads move. read_at is built on seek and read_exact, so it works
 * for both. Since the position is shared state, two threads must not use one object at the same
 * time.
 */
#include "io/rom_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/regular_file.hpp"

namespace varnok {
namespace {

RomExtractorError errno_error() { return rom_error_from_io(std::error_code(errno, std::generic_category())); }

// A fixed-size read that meets the end of the file.
RomExtractorError early_end() { return RomExtractorError::io("unexpected end of file"); }

// Owns the descriptor and closes it in the destructor; copying is disabled because a second owner
// would close it again.
class FdRomFile final : public RomFile {
public:
    explicit FdRomFile(int fd) : fd_(fd) {}
    ~FdRomFile() override { ::close(fd_); }
    FdRomFile(const FdRomFile&) = delete;
    FdRomFile& operator=(const FdRomFile&) = delete;

    RomResult<std::uint64_t> seek_end() override {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0) return fail(errno_error());
        return static_cast<std::uint64_t>(end);
    }

    RomResult<void> seek(std::uint64_t position) override {
        // off_t is signed, so a larger value could turn negative in the cast below.
        if (position > static_cast<std::uint64_t>(INT64_MAX)) {
            return fail(rom_error_from_io(std::make_error_code(std::errc::invalid_argument)));
        }
        if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return fail(errno_error());
        return {};
    }

    RomResult<void> read_exact(std::span<std::uint8_t> out) override {
        std::size_t done = 0;
        // read may give fewer bytes than asked for, so the loop continues where the last call
        // stopped. An empty `out` succeeds without a read. On failure the position may already
        // have moved and part of `out` may be filled.
        while (done < out.size()) {
            auto got = read_some(out.subspan(done));
            if (!got) return fail(std::move(got.error()));
            if (*got == 0) return fail(early_end());
            done += *got;
        }
        return {};
    }

    RomResult<std::size_t> read_some(std::span<std::uint8_t> out) override {
        for (;;) {
            const ssize_t n = ::read(fd_, out.data(), out.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            // A signal can interrupt read before any data arrives; the call is then repeated.
            if (errno != EINTR) return fail(errno_error());
        }
    }

private:
    int fd_;
};

class MemoryRomFile final : public RomFile {
public:
    explicit MemoryRomFile(Bytes image) : image_(std::move(image)) {}

    RomResult<std::uint64_t> seek_end() override {
        position_ = image_.size();
        return position_;
    }
    RomResult<void> seek(std::uint64_t position) override {
        // A position past the end is accepted here; the reads that follow report the end of the
        // file.
        position_ = position;
        return {};
    }
    RomResult<void> read_exact(std::span<std::uint8_t> out) override {
        // With a 100-byte image and position 96, a read of 8 fails because 4 bytes remain. Nothing
        // is copied and the position stays.
        if (!fits(position_, out.size(), image_.size())) return fail(early_end());
        std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
        position_ += out.size();
        return {};
    }
    RomResult<std::size_t> read_some(std::span<std::uint8_t> out) override {
        // This test also keeps the subtraction below from wrapping.
        if (position_ >= image_.size()) return std::size_t{0};
        const std::size_t n = std::min<std::uint64_t>(out.size(), image_.size() - position_);
        std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(position_), n, out.begin());
        position_ += n;
        return n;
    }

private:
    Bytes image_;
    std::uint64_t position_ = 0;
};

}  // namespace

RomResult<Bytes> RomFile::read_at(std::uint64_t offset, std::size_t length) {
    if (auto s = seek(offset); !s) return fail(std::move(s.error()));
    // The whole buffer is allocated before the read, so a length taken from file data should be
    // bounded first, as read_sdat_blocks does.
    Bytes out(length);
    if (auto r = read_exact(out); !r) return fail(std::move(r.error()));
    return out;
}

RomResult<std::unique_ptr<RomFile>> open_rom_file(const std::filesystem::path& path) {
    auto fd = open_regular_file(path);
    if (!fd) return fail(std::move(fd.error()));
    // From here the RomFile owns the descriptor and closes it.
    return rom_file_from_fd(*fd);
}

std::unique_ptr<RomFile> rom_file_from_fd(int fd) { return std::make_unique<FdRomFile>(fd); }

std::unique_ptr<RomFile> memory_rom_file(Bytes image) { return std::make_unique<MemoryRomFile>(std::move(image)); }

}  // namespace varnok
