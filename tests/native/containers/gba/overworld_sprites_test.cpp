/*
 * Checks extract_overworld_sprites against images built in memory. The tests turn a GbaImageSpec
 * into image bytes, extract the named WebP strips and compare the decoded pixels with colours
 * worked out from the same spec, so the spec is both input and reference. A case may edit the spec
 * before the build, which moves the reference along with it, or patch the bytes afterwards, which
 * leaves the reference unaware and so needs the changed outcome spelled out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "containers/gba/gba_test_support.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "fixtures/gba_image_writer.hpp"

namespace varnok {
namespace {

using fixtures::GbaImage;
using fixtures::GbaImageSpec;
using fixtures::GbaOverworldSprite;
using gba_test::Colour;

// Kept in alphabetical order because the list is compared element by element with the order in
// which the result is iterated.
const std::vector<std::string> kAllNames = {"boy",         "bug_catcher",  "gym_leader_dunmar", "lass",
                                            "mart_clerk",  "nurse_mireth", "player_kesh",       "player_lune",
                                            "prof_hollin", "rival_tarek",  "youngster"};

// The reference points into plan.sprites and does not survive a push_back there. An unknown number
// throws, so a mistyped case fails instead of testing nothing.
template <class Spec>  // GbaImageSpec, const or not
auto& sprite_number(Spec& plan, std::uint16_t number) {
    for (auto& sprite : plan.sprites) {
        if (sprite.graphics_number == number) return sprite;
    }
    throw std::logic_error("no such sprite");
}

std::uint16_t number_of(const std::string& name) {
    for (const auto& row : kOverworldSpriteRows) {
        if (row.name == name) return row.graphics_number;
    }
    throw std::logic_error("no such row");
}

// How expect_strip colours a pixel: Tagged looks up the sprite's palette tag and leaves index 0
// transparent, Fallback uses four fixed entries, and Blank wants full transparency whatever the
// tile data says.
enum class Colours { Tagged, Fallback, Blank };

struct Strip {
    std::size_t frames = 9;
    Colours colours = Colours::Tagged;
};

// Indices 4 to 15 are transparent like index 0, so a sprite without its palette shows at most
// three visible colours.
Colour fallback_colour(std::uint8_t index) {
    static const Colour kFallback[4] = {{0, 0, 0, 0}, {240, 240, 240, 255}, {200, 80, 60, 255}, {60, 80, 180, 255}};
    return index < 4 ? kFallback[index] : Colour{0, 0, 0, 0};
}

// The colours stored under `tag` by the last of the first 18 palette table entries that has it.
std::optional<Bytes> tagged_colours(const GbaImageSpec& plan, std::uint16_t tag) {
    // A later match overwrites an earlier one, hence no early return. The bound of 18 entries at 8
    // bytes each equals the 144 bytes that separate the two tables in the image.
    std::optional<Bytes> found;
    for (std::size_t e = 0; e < plan.sprite_palettes.size() && e < 18; ++e) {
        if (plan.sprite_palettes[e].tag == tag) found = plan.sprite_palettes[e].colours;
    }
    return found;
}

// A failed ASSERT leaves only this function, so the caller goes on to its next name; the trace
// tells which name failed.
void expect_strip(const NamedWebp& sprites, const GbaImageSpec& plan, const std::string& name, const Strip& strip) {
    SCOPED_TRACE(name);
    const auto found = sprites.find(name);
    ASSERT_NE(found, sprites.end());
    const auto decoded = gba_test::decode_webp(found->second);
    ASSERT_TRUE(decoded.has_value());
    const auto& sprite = sprite_number(plan, number_of(name));
    const int w = sprite.width;
    ASSERT_EQ(decoded->width, static_cast<int>(strip.frames) * w);
    ASSERT_EQ(decoded->height, sprite.height);
    // Taken from the plan, not the image: a palette pointer patched in the bytes is not noticed
    // here, and such a case has to ask for Fallback itself.
    const auto colours = tagged_colours(plan, sprite.palette_tag);
    for (int y = 0; y < decoded->height; ++y) {
        for (int x = 0; x < decoded->width; ++x) {
            // x / w selects the frame and x % w the column inside it: with w = 16, x = 35 is
            // column 3 of frame 2. The second argument is the sprite's width in tiles.
            const auto index = gba_test::tiled_index(sprite.frames[x / w], w / 8, x % w, y);
            Colour expected{0, 0, 0, 0};
            if (strip.colours == Colours::Fallback) expected = fallback_colour(index);
            if (strip.colours == Colours::Tagged && index != 0) {
                ASSERT_TRUE(colours.has_value());
                expected = gba_test::palette_colour(*colours, index);
            }
            ASSERT_EQ(decoded->at(x, y), expected) << x << "," << y;
        }
    }
}

std::vector<std::string> names_of(const NamedWebp& sprites) {
    std::vector<std::string> names;
    for (const auto& [name, webp] : sprites) names.push_back(name);
    return names;
}

// ---------------------------------------------------------------------------------------------

TEST(OverworldSprites, DefaultImageGivesAllElevenStrips) {
    const auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
    const auto image = fixtures::build_gba_image(plan);
    const auto sprites = extract_overworld_sprites(image.bytes);
    EXPECT_EQ(names_of(sprites), kAllNames);
    for (const auto& name : kAllNames) expect_strip(sprites, plan, name, Strip{});
}

TEST(OverworldSprites, ImagesBelow4096BytesGiveNothing) {
    const auto image = fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1));
    EXPECT_TRUE(extract_overworld_sprites(ByteView(image.bytes).first(4095)).empty());
    EXPECT_TRUE(extract_overworld_sprites(ByteView{}).empty());
    EXPECT_TRUE(extract_overworld_sprites(Bytes(4096, 0)).empty());
}

struct ScanStartCase {
    std::uint32_t palette_table;  // the description table follows 144 bytes later
    std::size_t strips;
    Colours colours;
};

class OverworldSpriteScanStart : public ::testing::TestWithParam<ScanStartCase> {};

TEST_P(OverworldSpriteScanStart, TablesAreLookedForFrom4096On) {
    const auto& c = GetParam();
    auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
    plan.tables_offset = c.palette_table;
    const auto image = fixtures::build_gba_image(plan);
    // The cases count on this fixed distance; if the writer laid the tables out differently, their
    // offsets would probe the wrong boundary.
    ASSERT_EQ(image.sprite_description_table_offset, c.palette_table + 144);
    const auto sprites = extract_overworld_sprites(image.bytes);
    ASSERT_EQ(sprites.size(), c.strips);
    if (c.strips > 0) expect_strip(sprites, plan, "player_kesh", Strip{9, c.colours});
}

// At 4092 the palette table starts before the scan, but the descriptions at 4236 are still found,
// giving strips in fallback colours. 4096 - 144 = 3952 puts the descriptions exactly on 4096,
// where they are still found; 4092 - 144 = 3948 puts them at 4092 and nothing comes out.
INSTANTIATE_TEST_SUITE_P(Offsets, OverworldSpriteScanStart,
                         ::testing::Values(ScanStartCase{4096, 11, Colours::Tagged},
                                           ScanStartCase{4100, 11, Colours::Tagged},
                                           ScanStartCase{4092, 11, Colours::Fallback},  // palettes missed
                                           ScanStartCase{4096 - 144, 11, Colours::Fallback},
                                           ScanStartCase{4092 - 144, 0, Colours::Fallback}));  // descriptions missed

// ---------------------------------------------------------------------------------------------

struct SpriteCase {
    std::string name;
    // Runs before the image is built and is called without a check, so it must hold a function;
    // no_edit fills the place when only the bytes change.
    std::function<void(GbaImageSpec&)> edit;
    std::function<void(GbaImage&)> patch;                 // may be empty
    std::map<std::string, std::optional<Strip>> changed;  // absent rows are nullopt; the rest as by default
};

class OverworldSpriteRows : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(OverworldSpriteRows, ProducesWhatDecodes) {
    const auto& c = GetParam();
    auto plan = fixtures::default_gba_image_spec(GbaLayout::Slot1);
    c.edit(plan);
    auto image = fixtures::build_gba_image(plan);
    if (c.patch) c.patch(image);
    const auto sprites = extract_overworld_sprites(image.bytes);

    std::vector<std::string> expected_names;
    for (const auto& name : kAllNames) {
        const auto changed = c.changed.find(name);
        if (changed == c.changed.end()) {
            expected_names.push_back(name);
            expect_strip(sprites, plan, name, Strip{});
        } else if (changed->second) {
            expected_names.push_back(name);
            expect_strip(sprites, plan, name, *changed->second);
        }
    }
    // Absent rows are enforced only here: no strip is checked for them, but their name would show
    // up as surplus.
    EXPECT_EQ(names_of(sprites), expected_names);
}

void no_edit(GbaImageSpec&) {}

// Cartridge-address field of the description of graphics number `g`, in the built image.
std::uint32_t description_at(const GbaImage& image, std::uint16_t g) {
    return read_u32le(image.bytes, image.sprite_description_table_offset + 4u * g) - 0x08000000u;
}

std::map<std::string, std::optional<Strip>> all_absent() {
    std::map<std::string, std::optional<Strip>> absent;
    for (const auto& name : kAllNames) absent[name] = std::nullopt;
    return absent;
}

std::map<std::string, std::optional<Strip>> all_fallback() {
    std::map<std::string, std::optional<Strip>> fallback;
    for (const auto& name : kAllNames) fallback[name] = Strip{9, Colours::Fallback};
    return fallback;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverworldSpriteRows,
    ::testing::Values(
        SpriteCase{"MissingPaletteTagUsesFallback", [](auto& s) { sprite_number(s, 18).palette_tag = 0x1234; }, {},
                   {{"youngster", Strip{9, Colours::Fallback}}}},
        SpriteCase{"TwelveFramesGiveNine",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 19);
                       // Adds frames 9 to 11 with data of their own; the strip must stop after
                       // nine, so the outcome equals the default.
                       for (int f = 0; f < 3; ++f) sprite.frames.push_back(fixtures::invented_tiles(8, 77u + f));
                   },
                   {},
                   {}},
        SpriteCase{"FrameSizeMismatchEndsTheStrip",
                   [](auto& s) { sprite_number(s, 20).frames[3].resize(128); }, {},
                   {{"bug_catcher", Strip{3, Colours::Tagged}}}},
        SpriteCase{"ThreeFrames", [](auto& s) { sprite_number(s, 22).frames.resize(3); }, {},
                   {{"lass", Strip{3, Colours::Tagged}}}},
        SpriteCase{"FramesTooSmallToDecodeLeaveGaps",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 58);
                       // The declared size and the data shrink together, so the two still agree
                       // and the frames count, but none has enough bytes to draw. The strip keeps
                       // its full width and stays transparent.
                       sprite.frame_size = 128;
                       for (auto& frame : sprite.frames) frame.resize(128);
                   },
                   {},
                   {{"nurse_mireth", Strip{9, Colours::Blank}}}},
        SpriteCase{"LargerFramesDecodeTheirFirstBytes",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 59);
                       sprite.frame_size = 300;
                       // The filler bytes would decode as index 14, so pixels taken from the tail
                       // of a frame would show up in the comparison.
                       for (auto& frame : sprite.frames) frame.resize(300, 0xEE);
                   },
                   {},
                   {}},
        SpriteCase{"WiderSprite",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 66);
                       sprite.width = 32;
                       // 32 pixels across take 16 bytes a line, so 512 bytes hold 32 lines, or 16
                       // tiles; width, frame size and tile data have to change together.
                       sprite.frame_size = 512;
                       for (std::uint32_t f = 0; f < sprite.frames.size(); ++f) {
                           sprite.frames[f] = fixtures::invented_tiles(16, 900 + f);
                       }
                   },
                   {},
                   {}},
        SpriteCase{"WidthNotMultipleOf8", [](auto& s) { sprite_number(s, 65).width = 12; }, {},
                   {{"prof_hollin", std::nullopt}}},
        SpriteCase{"HeightZero", [](auto& s) { sprite_number(s, 66).height = 0; }, {},
                   {{"rival_tarek", std::nullopt}}},
        SpriteCase{"NoFrames", [](auto& s) { sprite_number(s, 72).frames.clear(); }, {},
                   {{"gym_leader_dunmar", std::nullopt}}},
        SpriteCase{"FirstFrameSizeDiffers", [](auto& s) { sprite_number(s, 72).frames[0].resize(200); }, {},
                   {{"gym_leader_dunmar", std::nullopt}}},
        SpriteCase{"StripWiderThanWebpAllows",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 65);
                       // Nine frames make 18,432 pixels, above the 16,383 that WebP allows in
                       // either direction.
                       sprite.width = 2048;
                       sprite.height = 8;
                   },
                   {},
                   {{"prof_hollin", std::nullopt}}},
        SpriteCase{"HugeStripIsNotAllocated",
                   [](auto& s) {
                       auto& sprite = sprite_number(s, 65);
                       sprite.width = 8192;  // 9 frames side by side: far beyond what WebP holds
                       // The strip would measure 73,728 x 65,528 pixels, over 19 GB at four bytes
                       // each, so the row has to be dropped before a buffer is requested.
                       sprite.height = 65528;
                   },
                   {},
                   {{"prof_hollin", std::nullopt}}},
        SpriteCase{"UnnamedGraphicsNumbersAreIgnored",
                   [](auto& s) {
                       GbaOverworldSprite extra = s.sprites[0];
                       // No named row carries number 90, so a valid extra sprite must add no
                       // strip.
                       extra.graphics_number = 90;
                       s.sprites.push_back(extra);
                   },
                   {},
                   {}},
        SpriteCase{"DescriptionPointerPastImageEnd", no_edit,
                   [](GbaImage& image) {
                       gba_test::patch_u32(image.bytes, image.sprite_description_table_offset + 4 * 18,
                                           fixtures::gba_address(static_cast<std::uint32_t>(image.bytes.size())));
                   },
                   {{"youngster", std::nullopt}}},
        SpriteCase{"DescriptionCutByImageEnd", no_edit,
                   [](GbaImage& image) {
                       // The address itself is inside the image and leaves 35 bytes, enough for
                       // the frame table pointer at offset 28 but not for a whole description.
                       gba_test::patch_u32(image.bytes, image.sprite_description_table_offset + 4 * 19,
                                           fixtures::gba_address(static_cast<std::uint32_t>(image.bytes.size() - 35)));
                   },
                   {{"boy", std::nullopt}}},
        SpriteCase{"FrameTablePointerInvalid", no_edit,
                   [](GbaImage& image) {
                       gba_test::patch_u32(image.bytes, description_at(image, 20) + 28, 0x0A000000);
                   },
                   {{"bug_catcher", std::nullopt}}},
        SpriteCase{"FrameDataPointerInvalidEndsTheStrip", no_edit,
                   [](GbaImage& image) {
                       // Follows the description to its frame table, whose entries take 8 bytes,
                       // so 8 * 2 leads to the data pointer of the third frame. Frames 0 and 1
                       // come before it and survive.
                       const auto frames = read_u32le(image.bytes, description_at(image, 22) + 28) - 0x08000000u;
                       gba_test::patch_u32(image.bytes, frames + 8 * 2, 0x07000000);
                   },
                   {{"lass", Strip{2, Colours::Tagged}}}},
        SpriteCase{"NoPaletteTableMeansFallbackForAll", [](auto& s) { s.sprite_palettes[0].tag = 0x1199; }, {},
                   all_fallback()},
        SpriteCase{"PaletteEntryWithInvalidPointerIsSkipped", no_edit,
                   [](GbaImage& image) {
                       gba_test::patch_u32(image.bytes, image.sprite_palette_table_offset + 8 * 16, 0x0A000000);
                   },
                   {{"player_lune", Strip{9, Colours::Fallback}}}},  // entry 16 holds tag 0x1110
        SpriteCase{"LaterPaletteEntryWithSameTagWins", [](auto& s) { s.sprite_palettes[12].tag = 0x1101; }, {},
                   {}},  // the oracle takes the last entry too
        SpriteCase{"FirstPlayerDescriptionMismatchMeansNoTable", [](auto& s) { sprite_number(s, 0).height = 16; }, {},
                   all_absent()},
        SpriteCase{"SecondPlayerPaletteTagMismatchMeansNoTable",
                   [](auto& s) { sprite_number(s, 7).palette_tag = 0x1100; }, {}, all_absent()},
        SpriteCase{"PlayerFrameSizeMismatchMeansNoTable",
                   [](auto& s) {
                       // Only the declared size changes, not the frames. The table is recognised
                       // by its player entries, so all eleven strips vanish, not just this one.
                       auto& sprite = sprite_number(s, 7);
                       sprite.frame_size = 512;
                   },
                   {}, all_absent()},
        SpriteCase{"PlayerTileTagMismatchMeansNoTable", [](auto& s) { sprite_number(s, 0).tile_tag = 0x1000; }, {},
                   all_absent()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
