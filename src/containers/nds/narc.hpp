/*
 * Declares a two-step reader for an archive embedded in a ROM file: the index built first keeps
 * payload-relative ranges, and reading an entry needs that index together with the file.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "containers/nds/nitro_fs.hpp"

namespace varnok {

struct NarcIndex {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;  // (start, end) relative to the payload
    std::uint64_t payload_start = 0;
    std::uint64_t payload_length = 0;
};

RomResult<NarcIndex> read_narc_index(RomFile& file, const NitroFileEntry& archive);
RomResult<Bytes> read_narc_entry(const NarcIndex& index, RomFile& file, std::uint64_t entry_index);

}  // namespace varnok
