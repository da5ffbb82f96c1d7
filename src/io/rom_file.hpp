#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// An open, seekable, read-only image file. The caller owns it; it closes when destroyed.
class RomFile {
public:
    virtual ~RomFile() = default;

    // Moves to the end and returns the position there: the image length.
    virtual RomResult<std::uint64_t> seek_end() = 0;
    virtual RomResult<void> seek(std::uint64_t position) = 0;
    // Fills `out` completely; meeting the end of the file first is an I/O failure.
    virtual RomResult<void> read_exact(std::span<std::uint8_t> out) = 0;
    // Reads up to out.size() bytes; 0 at the end of the file.
    virtual RomResult<std::size_t> read_some(std::span<std::uint8_t> out) = 0;

    // Seeks to `offset` and reads `length` bytes into a new buffer.
    RomResult<Bytes> read_at(std::uint64_t offset, std::size_t length);
};

// Opens a regular file read-only (see open_regular_file); other processes may go on reading, writing
// or deleting it.
RomResult<std::unique_ptr<RomFile>> open_rom_file(const std::filesystem::path& path);

// Wraps a file descriptor already open for reading; takes ownership of it.
std::unique_ptr<RomFile> rom_file_from_fd(int fd);

// An image held in memory, for tests and tools.
std::unique_ptr<RomFile> memory_rom_file(Bytes image);

}  // namespace varnok
