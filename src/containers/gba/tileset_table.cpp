/*
 * Searches a cartridge image for a run of consecutive, plausible tileset descriptors and returns
 * them with a fingerprint of the first. locate_tileset_table checks the length, lets
 * scan_for_table try each aligned position, and then computes the anchor, which strict mode
 * compares with the layout's expected value. Since the descriptors are recognised by their fields
 * alone, the strength of the search rests on the checks in read_descriptor and on the required run
 * length.
 */
#include "containers/gba/tileset_table.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "containers/gba/expected_anchors.hpp"
#include "containers/gba/gba_pointer.hpp"
#include "containers/gba/graphics_anchor.hpp"

namespace varnok {

namespace {

constexpr std::uint64_t kDescriptorSize = 24;
constexpr std::uint64_t kFirstCandidate = 0xC0;  // below lies the cartridge header
constexpr std::uint64_t kCandidateStep = 4;
constexpr std::uint64_t kHeaderReserve = 256;
constexpr std::size_t kMaxRun = 76;
constexpr std::uint64_t kAttributesNeeded = 64;
constexpr std::uint64_t kPalettesNeeded = 512;
constexpr std::uint8_t kLz10Tag = 0x10;

// Where the two layouts keep the attributes pointer and the unused optional pointer.
struct FieldOffsets {
    std::size_t attributes;
    std::size_t optional;
};

FieldOffsets field_offsets(GbaLayout layout) {
    return layout == GbaLayout::Slot1 ? FieldOffsets{20, 16} : FieldOffsets{16, 20};
}

bool is_flag(std::uint8_t value) { return value <= 1; }

// A table can only begin with a primary tileset.
bool quick_check(ByteView image, std::uint64_t q) {
    return is_flag(image[q]) && image[q + 1] == 0 && image[q + 2] == 0 && image[q + 3] == 0;
}

// Accepts 24 bytes as a descriptor only if both flags are 0 or 1, the padding is zero and the four
// required pointers land in the image. The palettes also need room for 512 bytes, 16 palettes of
// 32, and the attributes for 64. Weakening a check lets stray data start or lengthen a run.
std::optional<TilesetRecord> read_descriptor(ByteView image, std::uint64_t at, GbaLayout layout) {
    const std::uint64_t length = image.size();
    if (!fits(at, kDescriptorSize, length)) return std::nullopt;
    const auto d = image.subspan(at, kDescriptorSize);
    if (!is_flag(d[0]) || !is_flag(d[1]) || d[2] != 0 || d[3] != 0) return std::nullopt;

    const auto fields = field_offsets(layout);
    const auto tiles = gba_pointer_offset(read_u32le(d, 4), length);
    if (!tiles) return std::nullopt;  // rejects most stray candidates
    const auto palettes = gba_pointer_offset(read_u32le(d, 8), length);
    const auto metatiles = gba_pointer_offset(read_u32le(d, 12), length);
    const auto attributes = gba_pointer_offset(read_u32le(d, fields.attributes), length);
    if (!palettes || !metatiles || !attributes) return std::nullopt;

    // This field may be null, unlike the other pointers, and its value is checked but not kept in
    // the record.
    const std::uint32_t optional = read_u32le(d, fields.optional);
    if (optional != 0 && !gba_pointer_offset(optional, length)) return std::nullopt;

    if (!fits(*attributes, kAttributesNeeded, length)) return std::nullopt;
    if (!fits(*palettes, kPalettesNeeded, length)) return std::nullopt;
    const bool compressed = d[0] == 1;
    if (compressed && image[*tiles] != kLz10Tag) return std::nullopt;

    return TilesetRecord{*tiles, *palettes, *metatiles, *attributes, compressed, d[1] == 1};
}

// The first descriptor that fails ends the run, so the table's length is inferred from its
// contents, up to kMaxRun records.
std::vector<TilesetRecord> read_run(ByteView image, std::uint64_t q, GbaLayout layout) {
    std::vector<TilesetRecord> run;
    for (std::size_t i = 0; i < kMaxRun; ++i) {
        auto record = read_descriptor(image, q + i * kDescriptorSize, layout);
        if (!record) break;
        run.push_back(*record);
    }
    return run;
}

// The first position with at least `d` valid descriptors wins, and its full run is returned, not
// just `d` records. The caller must have checked that the image holds `d` descriptors, or `last`
// would wrap. `last` itself is included, because a table may end exactly at the image's end. A `d`
// above kMaxRun finds nothing.
std::optional<std::vector<TilesetRecord>> scan_for_table(ByteView image, GbaLayout layout, std::uint64_t d) {
    const std::uint64_t last = image.size() - d * kDescriptorSize;
    for (std::uint64_t q = kFirstCandidate; q <= last; q += kCandidateStep) {
        if (!quick_check(image, q)) continue;
        auto run = read_run(image, q, layout);
        if (run.size() >= d) return run;
    }
    return std::nullopt;
}

}  // namespace

std::string_view gba_layout_slot_id(GbaLayout layout) {
    return layout == GbaLayout::Slot1 ? "slot1_tovasi" : "slot2_quessen";
}

RomResult<TilesetTable> locate_tileset_table(ByteView image, GbaLayout layout, std::uint64_t min_run, bool strict) {
    // At least two descriptors are required, even if the caller asks for fewer, as one match could
    // be chance. The shortest accepted image is then 2 * 24 + 256 = 304 bytes.
    const std::uint64_t d = std::max<std::uint64_t>(min_run, 2);
    const std::uint64_t length = image.size();
    // length >= d * 24 + 256, written so that a huge d cannot wrap.
    if (length < kHeaderReserve || (length - kHeaderReserve) / kDescriptorSize < d)
        return fail(RomExtractorError::stream_too_small(length));

    auto records = scan_for_table(image, layout, d);
    if (!records) {
        return fail(RomExtractorError::corrupt_container("GBA-TilesetTable",
                                                         "unable to locate contiguous GBA struct Tileset table"));
    }

    auto anchor = compute_graphics_anchor(image, records->front());
    if (!anchor) return fail(std::move(anchor.error()));

    // Without `strict` a differing anchor is no error; it is returned in the table for the caller
    // to judge.
    if (strict && *anchor != expected_anchor(layout)) {
        return fail(RomExtractorError::hack_rom_graphics_tampered(
            std::string(gba_layout_slot_id(layout)),
            fmt::format("gTileset_General graphics anchor mismatch (expected {}, got {}); modified Hack ROMs are "
                        "not supported",
                        expected_anchor(layout), *anchor)));
    }
    return TilesetTable{std::move(*records), std::move(*anchor)};
}

}  // namespace varnok
