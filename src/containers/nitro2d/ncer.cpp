/*
 * Turns an NCER file into cells, each a list of positioned hardware objects. parse_ncer
 * decompresses and checks the file, then walks the cell table; each record gives an object count
 * and an offset into the object data behind that table. read_parts follows the offset and
 * decode_oam unpacks each entry's three 16-bit attributes.
 */
#include "containers/nitro2d/ncer.hpp"

#include <algorithm>
#include <array>

#include "codecs/lz/lz.hpp"
#include "containers/nitro2d/magic.hpp"

namespace varnok {
namespace {

constexpr std::uint64_t kOamEntrySize = 6;

// Width and height in pixels by shape (rows) and size (columns).
constexpr std::array<std::array<std::array<std::uint8_t, 2>, 4>, 4> kObjectSizes = {{
    {{{8, 8}, {16, 16}, {32, 32}, {64, 64}}},
    {{{16, 8}, {32, 8}, {32, 16}, {64, 32}}},
    {{{8, 16}, {8, 32}, {16, 32}, {32, 64}}},
    {{{8, 8}, {8, 8}, {8, 8}, {8, 8}}},
}};

// The top two bits of attr0 and attr1 pick shape and size: shape 1 with size 2 is 32x16. x is a
// signed 9-bit value, so 0x1F8 becomes 504 - 512 = -8; y is a signed byte, so 0xF0 becomes -16.
OamPart decode_oam(std::uint16_t attr0, std::uint16_t attr1, std::uint16_t attr2) {
    const unsigned x9 = attr1 & 0x1FFU;
    const auto& size = kObjectSizes[attr0 >> 14][attr1 >> 14];
    return OamPart{
        .x = static_cast<std::int16_t>(x9 >= 0x100 ? static_cast<int>(x9) - 0x200 : static_cast<int>(x9)),
        .y = static_cast<std::int8_t>(attr0 & 0xFF),
        .width = size[0],
        .height = size[1],
        .tileOffset = static_cast<std::uint16_t>(attr2 & 0x3FF),
        .hFlip = (attr1 & (1U << 12)) != 0,
        .vFlip = (attr1 & (1U << 13)) != 0,
    };
}

// How many records of `record_size` bytes from `start` the data can hold, at most `count`:
// a stored count never reserves more than the data could fill.
std::uint64_t records_that_fit(std::uint64_t start, std::uint64_t record_size, std::uint64_t count,
                               std::uint64_t data_size) {
    // Testing the start first keeps the unsigned subtraction from wrapping.
    return start < data_size ? std::min(count, (data_size - start) / record_size) : 0;
}

std::vector<OamPart> read_parts(ByteView data, std::uint64_t first, std::uint16_t count) {
    std::vector<OamPart> parts;
    parts.reserve(records_that_fit(first, kOamEntrySize, count, data.size()));
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint64_t at = first + kOamEntrySize * k;
        if (!fits(at, kOamEntrySize, data.size())) break;
        parts.push_back(decode_oam(read_u16le(data, at), read_u16le(data, at + 2), read_u16le(data, at + 4)));
    }
    return parts;
}

}  // namespace

RomResult<std::vector<OamCell>> parse_ncer(ByteView input) {
    auto decompressed = maybe_decompress(input);
    if (!decompressed) return fail(std::move(decompressed.error()));
    const ByteView data = *decompressed;
    if (!has_file_and_chunk_magic(data, 48, "RECN", "KBEC")) {
        return fail(RomExtractorError::corrupt_container("NCER", "missing RECN/KBEC magic"));
    }
    const std::uint16_t count = read_u16le(data, 24);
    // Bit 0 selects the longer record; only its first 8 bytes are used, so the flag changes just
    // the stride.
    const std::uint64_t record_size = (read_u16le(data, 26) & 1) != 0 ? 16 : 8;
    // Counted from the chunk's start at 16, where its magic stands.
    const std::uint64_t table = 16 + std::uint64_t{read_u32le(data, 28)};
    // Placed by the stored count, even when the table itself is cut short.
    const std::uint64_t oam_data = table + count * record_size;

    std::vector<OamCell> cells;
    cells.reserve(records_that_fit(table, record_size, count, data.size()));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = table + i * record_size;
        // Tests 8 bytes rather than the full stride, so a last 16-byte record that is cut after
        // its used half still counts.
        if (!fits(record, 8, data.size())) break;
        const std::uint16_t oam_count = read_u16le(data, record);
        const std::uint64_t oam_offset = read_u32le(data, record + 4);
        // A cell whose objects lie beyond the data is kept with no parts, so positions still match
        // cell indices.
        cells.push_back({i, read_parts(data, oam_data + oam_offset, oam_count)});
    }
    return cells;
}

RomResult<std::vector<OamCell>> parse_ncer_owned(Bytes data) {
    return parse_ncer(data);
}

}  // namespace varnok
