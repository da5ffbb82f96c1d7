#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// Which tileset descriptor layout (and which atlas sizes) an image uses.
enum class GbaLayout : std::uint8_t {
    Slot1 = 0,  // "slot1_tovasi"
    Slot2 = 1,  // "slot2_quessen"
};

// The slot whose game uses this layout.
std::string_view gba_layout_slot_id(GbaLayout layout);

// One accepted tileset descriptor; every offset lies inside the image.
struct TilesetRecord {
    std::uint32_t tiles_offset = 0;
    std::uint32_t palettes_offset = 0;
    std::uint32_t metatiles_offset = 0;
    std::uint32_t attributes_offset = 0;
    bool compressed = false;
    bool secondary = false;

    bool operator==(const TilesetRecord&) const = default;
};

struct TilesetTable {
    std::vector<TilesetRecord> records;  // table order; index 0 is the first descriptor
    std::string anchor;                  // 16 lowercase hexadecimal digits
};

// Finds the tileset descriptor table by scanning the whole image and fingerprints its first tileset.
// With `strict`, an anchor other than the layout's expected one is refused.
RomResult<TilesetTable> locate_tileset_table(ByteView image, GbaLayout layout, std::uint64_t min_run, bool strict);

}  // namespace varnok
