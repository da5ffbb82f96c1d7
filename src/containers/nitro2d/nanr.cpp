/*
 * Lists the frame count of each animation sequence in an NANR file, decompressing it first if
 * needed and checking both magics before reading any field.
 */
#include "containers/nitro2d/nanr.hpp"

#include "codecs/lz/lz.hpp"
#include "containers/nitro2d/magic.hpp"

namespace varnok {

RomResult<std::vector<SequenceFrame>> parse_nanr(ByteView input) {
    auto decompressed = maybe_decompress(input);
    if (!decompressed) return fail(std::move(decompressed.error()));
    const ByteView data = *decompressed;
    if (!has_file_and_chunk_magic(data, 40, "RNAN", "KBNA")) {
        return fail(RomExtractorError::corrupt_container("NANR", "missing RNAN/KBNA magic"));
    }
    const std::uint16_t count = read_u16le(data, 24);
    // Counted from the chunk's start at 16, where its magic stands.
    const std::uint64_t table = 16 + std::uint64_t{read_u32le(data, 28)};
    std::vector<SequenceFrame> sequences;
    sequences.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Records take 16 bytes and start with the frame count. One past the data still adds an
        // entry with 0 frames, so positions match sequence indices.
        const std::uint64_t at = table + 16 * i;
        const std::uint16_t frames = fits(at, 2, data.size()) ? read_u16le(data, at) : 0;
        sequences.push_back({i, frames});
    }
    return sequences;
}

// The result holds only numbers, so nothing refers to the released buffer.
RomResult<std::vector<SequenceFrame>> parse_nanr_owned(Bytes data) {
    return parse_nanr(data);
}

}  // namespace varnok
