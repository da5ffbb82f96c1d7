#include <gtest/gtest.h>

#include <random>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "containers/gba/tileset_atlas.hpp"
#include "containers/gba/tileset_table.hpp"
#include "fixtures/gba_image_writer.hpp"

namespace varnok {
namespace {

// Every reader on one image; whatever it holds, they must return (values or errors), never crash.
void run_all_readers(ByteView image) {
    const auto table = locate_tileset_table(image, GbaLayout::Slot1, 2, false);
    if (table) {
        const auto& records = table->records;
        const auto secondary = records.size() > 1 ? std::optional(records[1]) : std::nullopt;
        (void)render_tileset_layers(image, GbaLayout::Slot1, records[0], secondary, 16);
    }
    (void)extract_overworld_sprites(image);
    (void)extract_item_icons(image);
}

// The image is copied into a buffer of exactly its size, so a read past the end is caught by ASan.
void run_on_copy(ByteView image) { run_all_readers(Bytes(image.begin(), image.end())); }

TEST(GbaReadersRobustness, TruncatedImages) {
    const auto image = fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1));
    const ByteView bytes = image.bytes;
    for (std::size_t length = 0; length < bytes.size(); length += 4099) run_on_copy(bytes.first(length));
    for (const std::size_t around :
         {std::size_t{image.sprite_palette_table_offset}, std::size_t{image.item_icon_table_offset}, bytes.size()}) {
        for (std::size_t cut = 1; cut <= 12; ++cut) run_on_copy(bytes.first(around - cut));
    }
}

TEST(GbaReadersRobustness, CorruptedTables) {
    const auto image = fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1));
    std::mt19937 rng(7);
    // Pointers aimed at the last bytes of the image, or stray values, in every table the readers scan.
    const std::uint32_t ends[] = {0, 1, 2, 4, 8, 16, 35, 64, 511};
    for (int round = 0; round < 60; ++round) {
        Bytes corrupted = image.bytes;
        for (int i = 0; i < 24; ++i) {
            const std::size_t table = rng() % 2 == 0 ? image.tileset_table_offset : image.sprite_palette_table_offset;
            const std::size_t at = (table + (rng() % 1200)) & ~std::size_t{3};
            const std::uint32_t value =
                rng() % 3 == 0 ? static_cast<std::uint32_t>(rng())
                               : fixtures::gba_address(static_cast<std::uint32_t>(corrupted.size() - ends[rng() % 9]));
            for (int b = 0; b < 4 && at + b < corrupted.size(); ++b)
                corrupted[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
        run_all_readers(corrupted);
    }
}

}  // namespace
}  // namespace varnok
