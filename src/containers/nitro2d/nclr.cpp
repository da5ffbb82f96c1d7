/*
 * Reads the colours of an NCLR file, decompressed if needed, by cutting the palette bytes out of
 * its chunk and converting them to RGBA.
 */
#include "containers/nitro2d/nclr.hpp"

#include <algorithm>

#include "codecs/lz/lz.hpp"
#include "containers/nitro2d/magic.hpp"

namespace varnok {

RomResult<Palette> parse_nclr(ByteView input, bool index0_transparent) {
    auto decompressed = maybe_decompress(input);
    if (!decompressed) return fail(std::move(decompressed.error()));
    const ByteView data = *decompressed;
    if (!has_file_and_chunk_magic(data, 40, "RLCN", "TTLP")) {
        return fail(RomExtractorError::corrupt_container("NCLR", "missing RLCN/TTLP magic"));
    }
    const std::uint64_t size = read_u32le(data, 32);
    const std::uint64_t start = 24 + std::uint64_t{read_u32le(data, 36)};
    // A size beyond the file is cut: start 40 and size 512 in a 296-byte file leave 256 bytes.
    const std::uint64_t end = std::min<std::uint64_t>(start + size, data.size());
    // Also catches a start past the data, which would wrap the subtraction below.
    if (end <= start) return fail(RomExtractorError::corrupt_container("NCLR", "invalid TTLP palette slice"));
    return bgr555_to_rgba(data.subspan(start, end - start), index0_transparent);
}

RomResult<Palette> parse_nclr_owned(Bytes data, bool index0_transparent) {
    return parse_nclr(data, index0_transparent);
}

}  // namespace varnok
