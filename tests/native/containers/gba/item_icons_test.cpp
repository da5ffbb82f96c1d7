/*
 * Builds game images from an editable plan, runs extract_item_icons on the bytes and compares each
 * decoded icon with the plan's uncompressed pixels and palette. A row of the big table can change
 * the plan before the build or patch pointers in the finished bytes, and it lists only the icons
 * whose side or presence differs from the default. Rows that break a mark by which the table is
 * recognised expect no icon at all, while another bad entry costs that icon alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "containers/gba/gba_test_support.hpp"
#include "containers/gba/item_icons.hpp"
#include "fixtures/gba_image_writer.hpp"

namespace varnok {
namespace {

using fixtures::GbaImage;
using fixtures::GbaImageSpec;
using fixtures::GbaItemIcon;

// Kept in alphabetical order because it is compared directly with the names in the order in which
// the result yields them.
const std::vector<std::string> kAllNames = {"curix",       "dravo_sphere", "hyper_salvet", "kelvo_sphere",
                                            "miro_sphere", "rallen",       "salvet",       "shunnet",
                                            "stunmend",    "super_salvet", "varn_sphere"};

template <class Spec>  // GbaImageSpec, const or not
auto& icon_number(Spec& plan, std::uint16_t number) {
    for (auto& icon : plan.icons) {
        if (icon.item_number == number) return icon;
    }
    // Throws instead of returning a null, so a mistyped number in a test fails at once.
    throw std::logic_error("no such icon");
}

std::uint16_t number_of(const std::string& name) {
    for (const auto& row : kItemIconRows) {
        if (row.name == name) return row.item_number;
    }
    throw std::logic_error("no such row");
}

std::vector<std::string> names_of(const NamedWebp& icons) {
    std::vector<std::string> names;
    for (const auto& [name, webp] : icons) names.push_back(name);
    return names;
}

// `side` is 24 or 32; the picture comes from the plan's uncompressed sources.
void expect_icon(const NamedWebp& icons, const GbaImageSpec& plan, const std::string& name, int side) {
    SCOPED_TRACE(name);
    const auto found = icons.find(name);
    // A failed assertion leaves only this function, so the caller goes on to the next icon.
    ASSERT_NE(found, icons.end());
    const auto decoded = gba_test::decode_webp(found->second);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, side);
    ASSERT_EQ(decoded->height, side);
    // Must be the plan after its edits, since the expected pixels come from it.
    const auto& icon = icon_number(plan, number_of(name));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A side of 24 gives 3 tiles per row and 32 gives 4. Pixel (9, 0) lies in tile 1, in
            // the high half of byte 32.
            const auto index = gba_test::tiled_index(icon.pixels, side / 8, x, y);
            // Index 0 is transparent whatever the palette holds. Indices beyond a short palette
            // are too: 16 bytes hold 8 colours, so index 8 and up expect zeros.
            const auto expected =
                index == 0 ? gba_test::Colour{0, 0, 0, 0} : gba_test::palette_colour(icon.palette, index);
            ASSERT_EQ(decoded->at(x, y), expected) << x << "," << y;
        }
    }
}

int default_side(const std::string& name) { return name == "curix" || name == "shunnet" ? 24 : 32; }

// ---------------------------------------------------------------------------------------------

TEST(ItemIcons, DefaultImageGivesAllElevenIcons) {
    const auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
    const auto icons = extract_item_icons(fixtures::build_gba_image(plan).bytes);
    EXPECT_EQ(names_of(icons), kAllNames);
    for (const auto& name : kAllNames) expect_icon(icons, plan, name, default_side(name));
}

TEST(ItemIcons, ImagesBelow4096BytesGiveNothing) {
    const auto image = fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1));
    EXPECT_TRUE(extract_item_icons(ByteView(image.bytes).first(4095)).empty());
    EXPECT_TRUE(extract_item_icons(ByteView{}).empty());
    // Long enough to be searched, but without a table to find.
    EXPECT_TRUE(extract_item_icons(Bytes(4096, 0)).empty());
}

TEST(ItemIcons, TableIsLookedForFrom4096On) {
    // The icon table follows the sprite palette (144 bytes) and description (292 bytes) tables.
    for (const auto& [icon_table, count] : {std::pair{4092u, 0u}, std::pair{4096u, 11u}, std::pair{4100u, 11u}}) {
        auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
        // 436 is 144 + 292, and the assertion below checks that the sum still holds. A table at
        // 4092 is passed over, while 4096 and 4100 are found.
        plan.tables_offset = icon_table - 436;
        const auto image = fixtures::build_gba_image(plan);
        ASSERT_EQ(image.item_icon_table_offset, icon_table);
        EXPECT_EQ(extract_item_icons(image.bytes).size(), count) << icon_table;
    }
}

// ---------------------------------------------------------------------------------------------

struct IconCase {
    std::string name;
    std::function<void(GbaImageSpec&)> edit;
    std::function<void(GbaImage&)> patch;               // may be empty
    std::map<std::string, std::optional<int>> changed;  // side, or nullopt when left out
};

class ItemIconRows : public ::testing::TestWithParam<IconCase> {};

TEST_P(ItemIconRows, ProducesWhatDecodes) {
    const auto& c = GetParam();
    auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
    if (c.edit) c.edit(plan);
    auto image = fixtures::build_gba_image(plan);
    // Changes only the built bytes, so the plan no longer describes the patched entry; such rows
    // expect that icon to be missing.
    if (c.patch) c.patch(image);
    const auto icons = extract_item_icons(image.bytes);

    std::vector<std::string> expected_names;
    for (const auto& name : kAllNames) {
        const auto changed = c.changed.find(name);
        // Not listed means the default side, a number means that side, and nullopt means the icon
        // must be absent.
        const std::optional<int> side = changed == c.changed.end() ? default_side(name) : changed->second;
        if (!side) continue;
        expected_names.push_back(name);
        expect_icon(icons, plan, name, *side);
    }
    // Catches icons that should not be there, which the loop above cannot see.
    EXPECT_EQ(names_of(icons), expected_names);
}

std::map<std::string, std::optional<int>> all_left_out() {
    std::map<std::string, std::optional<int>> out;
    for (const auto& name : kAllNames) out[name] = std::nullopt;
    return out;
}

void set_pixels(GbaImageSpec& plan, std::uint16_t number, std::uint64_t bytes, std::uint32_t seed) {
    // Rounds up to whole 32-byte tiles and then cuts: 300 bytes make 10 tiles, or 320 bytes,
    // resized to 300.
    auto pixels = fixtures::invented_tiles((bytes + 31) / 32, seed);
    pixels.resize(bytes);
    icon_number(plan, number).pixels = pixels;
}

void share_picture(GbaImageSpec& plan, std::uint16_t number, std::uint16_t with) {
    icon_number(plan, number).pixels = icon_number(plan, with).pixels;
}

void point_at(GbaImage& image, std::uint16_t number, std::uint32_t field, std::uint32_t value) {
    // Entries are 8 bytes: field 0 points to the picture and field 4 to the palette. The palette
    // pointer of number 3 is thus at 3 * 8 + 4 = 28.
    gba_test::patch_u32(image.bytes, image.item_icon_table_offset + 8u * number + field, value);
}

// At 4 bits a pixel, 24x24 needs 288 bytes and 32x32 needs 512. So 600 or 512 bytes draw 32, 300
// or 288 draw 24, and 200 are too few. Palette 4 is a mark as well: 8 colours are accepted, 7 or
// 17 reject the table.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemIconRows,
    ::testing::Values(
        IconCase{"SixHundredBytesDrawTheFirst512", [](auto& s) { set_pixels(s, 24, 600, 31); }, {}, {{"rallen", 32}}},
        IconCase{"ThreeHundredBytesDraw24", [](auto& s) { set_pixels(s, 24, 300, 32); }, {}, {{"rallen", 24}}},
        IconCase{"Exactly288BytesDraw24", [](auto& s) { set_pixels(s, 24, 288, 33); }, {}, {{"rallen", 24}}},
        IconCase{"Exactly512BytesDraw32", [](auto& s) { set_pixels(s, 86, 512, 34); }, {}, {{"shunnet", 32}}},
        IconCase{
            "TwoHundredBytesAreLeftOut", [](auto& s) { set_pixels(s, 24, 200, 35); }, {}, {{"rallen", std::nullopt}}},
        IconCase{
            "ShortPaletteDrawsHighIndicesTransparent", [](auto& s) { icon_number(s, 24).palette.resize(16); }, {}, {}},
        IconCase{"EmptyPaletteDrawsEverythingTransparent", [](auto& s) { icon_number(s, 14).palette.clear(); }, {}, {}},
        IconCase{"PixelPointerPastImageEnd",
                 {},
                 [](GbaImage& image) {
                     // One past the last byte, the first address outside the image.
                     point_at(image, 86, 0, fixtures::gba_address(static_cast<std::uint32_t>(image.bytes.size())));
                 },
                 {{"shunnet", std::nullopt}}},
        IconCase{"PalettePointerInvalid",
                 {},
                 [](GbaImage& image) { point_at(image, 3, 4, 0); },
                 {{"miro_sphere", std::nullopt}}},
        IconCase{"PaletteNotCompressed",
                 {},
                 [](GbaImage& image) { point_at(image, 2, 4, fixtures::gba_address(0)); },
                 {{"dravo_sphere", std::nullopt}}},
        IconCase{"PixelsNotCompressed",
                 {},
                 [](GbaImage& image) { point_at(image, 24, 0, fixtures::gba_address(0xC0)); },
                 {{"rallen", std::nullopt}}},
        // The table marks: each broken one means no table at all.
        IconCase{"SisterPictureDiffers", [](auto& s) { set_pixels(s, 21, 512, 40); }, {}, all_left_out()},
        IconCase{"SisterOf15Differs", [](auto& s) { set_pixels(s, 17, 512, 41); }, {}, all_left_out()},
        IconCase{"SisterOf19Differs", [](auto& s) { set_pixels(s, 20, 512, 42); }, {}, all_left_out()},
        IconCase{"Pictures19And15Equal",
                 [](auto& s) {
                     // Both 19 and its sister 20 are changed, so that they still agree and only
                     // the equality with 15 breaks the table.
                     share_picture(s, 19, 15);
                     share_picture(s, 20, 15);
                 },
                 {},
                 all_left_out()},
        IconCase{"Pictures15And13Equal",
                 [](auto& s) {
                     // Pictures 16 to 18 follow 15 for the same reason.
                     for (const std::uint16_t n : {15, 16, 17, 18}) share_picture(s, n, 13);
                 },
                 {},
                 all_left_out()},
        IconCase{"Pictures1And0Equal", [](auto& s) { share_picture(s, 0, 1); }, {}, all_left_out()},
        IconCase{"Pictures4And0Equal", [](auto& s) { share_picture(s, 0, 4); }, {}, all_left_out()},
        IconCase{"Pictures3And2Equal", [](auto& s) { share_picture(s, 3, 2); }, {}, all_left_out()},
        IconCase{"Picture4Of300Bytes", [](auto& s) { set_pixels(s, 4, 300, 43); }, {}, all_left_out()},
        IconCase{"Picture13Of600Bytes",
                 [](auto& s) {
                     // 600 bytes draw well for number 24 but not for 13, which is one of the
                     // marks; 21 and 22 follow so that they still match it.
                     set_pixels(s, 13, 600, 44);
                     share_picture(s, 21, 13);
                     share_picture(s, 22, 13);
                 },
                 {},
                 all_left_out()},
        IconCase{"Picture15Of288BytesIsFine",
                 [](auto& s) {
                     // Picture 15 may be of the smaller size; the icon is then drawn at 24.
                     set_pixels(s, 15, 288, 45);
                     for (const std::uint16_t n : {16, 17, 18}) share_picture(s, n, 15);
                 },
                 {},
                 {{"stunmend", 24}}},
        IconCase{"Palette4Of17Colours", [](auto& s) { icon_number(s, 4).palette.resize(34); }, {}, all_left_out()},
        IconCase{"Palette4Of7Colours", [](auto& s) { icon_number(s, 4).palette.resize(14); }, {}, all_left_out()},
        IconCase{"Palette4Of8ColoursIsFine", [](auto& s) { icon_number(s, 4).palette.resize(16); }, {}, {}},
        IconCase{"Palette4NotCompressed",
                 {},
                 [](GbaImage& image) { point_at(image, 4, 4, fixtures::gba_address(0)); },
                 all_left_out()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
