#pragma once

#include <cstdint>
#include <filesystem>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"
#include "io/rom_file.hpp"

namespace varnok {

// Writes the cry of every species 1..species_count that has a decodable wave archive in the SDAT
// at [archive_offset, archive_offset + archive_length) of `file`, as "audio/cries/<s>.wav" under
// `cache_root`. Returns the number of files written. The file position is left anywhere.
RomResult<std::uint64_t> extract_cries(RomFile& file, std::uint64_t archive_offset, std::uint64_t archive_length,
                                       std::uint16_t species_count, const std::filesystem::path& cache_root);

// Creates the missing folders of "audio/cries" and writes (or replaces) "<species>.wav".
RomResult<void> write_cry_wav(const std::filesystem::path& cache_root, std::uint16_t species, ByteView wav);

}  // namespace varnok
