#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "io/rom_file.hpp"

namespace varnok {

struct NitroFileEntry {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::uint16_t file_id = 0;
    bool operator==(const NitroFileEntry&) const = default;
};

// Full path ("/a/0/0/4") to the file's byte range; ordered byte-wise.
using NitroFsIndex = std::map<std::string, NitroFileEntry>;

RomResult<NitroFsIndex> read_nitro_fs(RomFile& file);

// Inserts the directory's files and walks its subdirectories depth-first. Each call bounds its whole
// walk (entries visited, path bytes built), since a directory may be listed many times.
RomResult<void> walk_fnt_directory(ByteView fnt, ByteView fat, std::uint64_t image_length, std::uint16_t directory_id,
                                   const std::string& parent_path, unsigned depth, NitroFsIndex& index);

}  // namespace varnok
