/*
 * Bakes the two GBA slots, each from a whole ROM image held in memory. Both verify the slot,
 * locate its tileset table, draw a bottom and a top layer from its tilesets and hand the layers to
 * the encoder threads. Slot 1 does so for a fixed list of maps, then adds overworld sprites and
 * item icons, which arrive as finished WebP data and are written directly. Each count goes into
 * the shared BakeContext once its step has succeeded, and the verified record is returned at the
 * end.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "containers/gba/tileset_atlas.hpp"
#include "containers/gba/tileset_table.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/verify.hpp"

namespace varnok {
namespace {

// A velmora map's tileset pair, by index into the image's tileset table; the name is the slug
// by which the game server's maps refer to the atlases.
struct MapRow {
    std::uint64_t primary;
    std::uint64_t secondary;
    std::string_view name;
};

// Rows with primary 0 are named "general" and those with primary 12 "building". The names become
// file names, and sample_preview_assets() spells out the first one, so a change to that row must
// be made there too.
constexpr std::array<MapRow, 10> kVelmoraMapRows{{
    {0, 1, "general__corvin_town"},
    {0, 2, "general__ferrow_city"},
    {0, 3, "general__grisk_city"},
    {0, 34, "general__ferrow_forest"},
    {12, 13, "building__mart"},
    {12, 14, "building__varnok_center"},
    {12, 20, "building__generic_building_1"},
    {12, 21, "building__lab"},
    {12, 26, "building__grisk_gym"},
    {12, 42, "building__generic_building_2"},
}};

constexpr std::uint64_t kLimitedDreskMetatiles = 16;

// A GBA slot's verified record and the whole image its verification read; the file is closed
// once the slot is verified.
RomResult<VerifiedGbaSlot> open_gba_slot(const BakeContext& bake, RomSlotId slot) {
    auto file = bake.open_slot(slot);
    if (!file) return fail(std::move(file.error()));
    return verify_gba_slot(slot, **file, bake.config);
}

// The stem is the path without layer and extension: "maps/dresk/general" becomes
// "general_bottom.webp" and "general_top.webp" in "maps/dresk".
RomResult<void> write_layers(const BakeContext& bake, const std::string& stem, TilesetPixels layers) {
    if (auto bottom = write_webp_asset(bake, stem + "_bottom.webp", std::move(layers.bottom)); !bottom) return bottom;
    return write_webp_asset(bake, stem + "_top.webp", std::move(layers.top));
}

// Returns the number of maps, not of files; each map yields two.
RomResult<std::uint64_t> write_map_rows(const BakeContext& bake, ByteView image,
                                        const std::vector<TilesetRecord>& tilesets) {
    std::uint64_t written = 0;
    for (const MapRow& row : kVelmoraMapRows) {
        // A shorter table loses only the maps it cannot serve: with 30 records, the rows using 34
        // and 42 are skipped and 8 maps are written. A row that is in range but cannot be drawn
        // ends the bake.
        if (row.primary >= tilesets.size() || row.secondary >= tilesets.size()) continue;
        auto layers = draw_tileset_layers(image, GbaLayout::Slot1, tilesets[row.primary], tilesets[row.secondary],
                                          std::nullopt);
        if (!layers) return fail(std::move(layers.error()));
        if (auto wrote = write_layers(bake, "maps/velmora/" + std::string(row.name), std::move(*layers)); !wrote) {
            return fail(std::move(wrote.error()));
        }
        ++written;
    }
    return written;
}

// The folder must end in a slash, as the name is simply appended. The WebP bytes are written on
// the calling thread, so a failure shows at once and the returned size counts files that are on
// disk.
RomResult<std::uint64_t> write_named(const BakeContext& bake, std::string_view folder, const NamedWebp& assets) {
    for (const auto& [name, webp] : assets) {
        if (auto wrote = write_asset(bake, std::string(folder) + name + ".webp", webp); !wrote) {
            return fail(std::move(wrote.error()));
        }
    }
    return assets.size();
}

}  // namespace

RomResult<VerifiedSlotRecord> bake_tovasi_maps(BakeContext& bake) {
    auto slot = open_gba_slot(bake, RomSlotId::Slot1Tovasi);
    if (!slot) return fail(std::move(slot.error()));
    // The minimum run length differs per slot and comes from the configuration; without a table
    // there is nothing to draw, so the bake ends.
    auto table = locate_tileset_table(slot->image, GbaLayout::Slot1, bake.config.slot1_min_tileset_run,
                                      bake.config.strict_checks);
    if (!table) return fail(std::move(table.error()));

    auto maps = write_map_rows(bake, slot->image, table->records);
    if (!maps) return fail(std::move(maps.error()));
    bake.counts.velmoraTilesets = *maps;
    auto sprites = write_named(bake, "sprites/overworld/velmora/", extract_overworld_sprites(slot->image));
    if (!sprites) return fail(std::move(sprites.error()));
    bake.counts.velmoraOverworldSprites = *sprites;
    auto icons = write_named(bake, "icons/items/", extract_item_icons(slot->image));
    if (!icons) return fail(std::move(icons.error()));
    bake.counts.velmoraItemIcons = *icons;
    return std::move(slot->record);
}

RomResult<VerifiedSlotRecord> bake_dresk_tileset(BakeContext& bake) {
    auto slot = open_gba_slot(bake, RomSlotId::Slot2Quessen);
    if (!slot) return fail(std::move(slot.error()));
    auto table = locate_tileset_table(slot->image, GbaLayout::Slot2, bake.config.slot2_min_tileset_run,
                                      bake.config.strict_checks);
    if (!table) return fail(std::move(table.error()));

    const auto& records = table->records;
    // A table with a single record has no secondary tileset, and the primary one is then drawn
    // alone.
    const std::optional<TilesetRecord> secondary =
        records.size() > 1 ? std::optional(records[1]) : std::nullopt;
    // Strict checks mean no limit; without them the drawing is limited to 16 metatiles.
    const std::optional<std::uint64_t> limit =
        bake.config.strict_checks ? std::nullopt : std::optional(kLimitedDreskMetatiles);
    // front() needs at least one record, which the located table must supply.
    auto layers = draw_tileset_layers(slot->image, GbaLayout::Slot2, records.front(), secondary, limit);
    if (!layers) return fail(std::move(layers.error()));
    if (auto wrote = write_layers(bake, "maps/dresk/general", std::move(*layers)); !wrote) {
        return fail(std::move(wrote.error()));
    }
    bake.counts.dreskTilesets = 1;
    return std::move(slot->record);
}

}  // namespace varnok
