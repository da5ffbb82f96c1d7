#pragma once

#include <cstdint>
#include <optional>

#include "codecs/pixel/pixel.hpp"
#include "containers/gba/tileset_table.hpp"
#include "error/rom_extractor_error.hpp"
#include "io/bytes.hpp"

namespace varnok {

// The two layers of one tileset pair as lossless WebP files, always of the same size.
struct TilesetLayers {
    Bytes bottom;
    Bytes top;
};

// Tile bytes at `tiles_offset`: the whole LZ10 output when compressed, else up to `tile_count` tiles.
RomResult<Bytes> load_tile_data(ByteView image, std::uint32_t tiles_offset, bool compressed, std::uint64_t tile_count);

// The two layers of one tileset pair as RGBA pixels, always of the same size.
struct TilesetPixels {
    RgbaImage bottom;
    RgbaImage top;
};

// Draws every metatile of the pair into a 256-pixel-wide atlas per layer (16 metatiles per row);
// with `metatile_limit`, only that many metatile cells.
RomResult<TilesetPixels> draw_tileset_layers(ByteView image, GbaLayout layout, const TilesetRecord& primary,
                                             const std::optional<TilesetRecord>& secondary,
                                             std::optional<std::uint64_t> metatile_limit);
// The layers that draw_tileset_layers draws, encoded.
RomResult<TilesetLayers> render_tileset_layers(ByteView image, GbaLayout layout, const TilesetRecord& primary,
                                               const std::optional<TilesetRecord>& secondary,
                                               std::optional<std::uint64_t> metatile_limit);

}  // namespace varnok
