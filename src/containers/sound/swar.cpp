/*
 * Checks the header of a SWAR archive, works out which bytes belong to its first wave and passes
 * just those to decode_swav.
 */
#include "containers/sound/swar.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "codecs/audio/swav.hpp"

namespace varnok {
namespace {

constexpr std::size_t header_size = 64;
constexpr std::size_t wave_count_at = 56;
constexpr std::size_t wave0_offset_at = 60;
constexpr std::size_t wave1_offset_at = 64;

// The caller must know that the bytes from `at` on are there; parse_swar tests the size first in
// the same condition.
bool has_magic(ByteView bytes, std::size_t at, std::string_view magic) {
    return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

}  // namespace

RomResult<Bytes> parse_swar(ByteView archive) {
    if (archive.size() < header_size || !has_magic(archive, 0, "SWAR") || !has_magic(archive, 16, "DATA")) {
        return fail(RomExtractorError::corrupt_container("SWAR", "invalid SWAR/DATA header"));
    }
    const std::uint32_t wave_count = read_u32le(archive, wave_count_at);
    if (wave_count == 0) return fail(RomExtractorError::corrupt_container("SWAR", "SWAR contains zero SWAV entries"));

    const std::uint64_t length = archive.size();
    const std::uint64_t start = read_u32le(archive, wave0_offset_at);
    std::uint64_t end = length;
    // The wave ends where the second one starts, or at the end of the archive when there is no
    // second. With offsets 68 and 500 in a 1000-byte archive the slice is 432 bytes; a second
    // offset of 5000 is cut to 1000.
    if (wave_count >= 2 && length >= wave1_offset_at + 4) end = std::min<std::uint64_t>(read_u32le(archive, wave1_offset_at), length);

    // Without this test, end - start could wrap to a huge length.
    if (start >= length || start >= end) {
        return fail(RomExtractorError::corrupt_container("SWAR", fmt::format("invalid SWAV0 offset {}..{}", start, end)));
    }
    return decode_swav(archive.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace varnok
