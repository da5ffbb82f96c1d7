/*
 * Checks the decoding of a BTX0 file into two RGBA strips that hold its textures side by side, one
 * strip for the normal palette and one for the shiny palette. Files are written from index images
 * and 15-bit colours, and the expected strips are put together here from the same input. To reach
 * damaged or unusual files, a test first reads the field positions from the written file and then
 * patches single fields. Damage to one texture or palette leaves that part empty, while damage to
 * the block structure must fail with an exact text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/nitro2d/btx0.hpp"
#include "containers/nitro2d/nitro2d_test_util.hpp"
#include "fixtures/nitro2d_btx0_writer.hpp"

namespace varnok {
namespace {

using namespace testing_nitro2d;
using fixtures::Btx0Tail;
using fixtures::IndexImage;

using Bgr555List = std::vector<std::uint16_t>;

// The first palette is the normal one and the second the shiny one. Both have a colour 0 other
// than zero, so a decoder that draws it instead of leaving it transparent is caught.
const std::vector<Bgr555List> kTwoPalettes = {
    {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x0421, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x0123, 0x0456,
     0x0789, 0x0ABC},
    {0x1F00, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D,
     0x000E, 0x000F},
};

// Supplies the colours for the expected strips. Tests that need a check independent of this
// conversion compare literal bytes instead, as for colour zero and the short palette.
Palette palette_of(const Bgr555List& colours) {
    return bgr555_to_rgba(fixtures::bgr555_bytes(colours), true);
}

std::vector<IndexImage> frames(std::size_t count, std::uint32_t width, std::uint32_t height) {
    std::vector<IndexImage> out;
    for (std::size_t i = 0; i < count; ++i) {
        // The third argument differs per image, so the frames are not all asked for with the same
        // pattern.
        out.push_back(fixtures::patterned_image(width, height, static_cast<std::uint32_t>(i + 1)));
    }
    return out;
}

// The strip expected when `drawn[g]` says which texture slots hold their texture.
Bytes expected_strip(const std::vector<IndexImage>& textures, const std::vector<bool>& drawn, std::uint32_t width,
                     std::uint32_t height, const Palette& palette) {
    // The number of slots sets the width, not the number of textures, because a file may claim
    // more textures than it holds.
    const std::size_t strip_width = drawn.size() * width;
    // Starts as all zero, so a slot that is skipped stays fully transparent.
    Bytes strip(strip_width * height * 4, 0);
    for (std::size_t g = 0; g < drawn.size(); ++g) {
        // The texture of an undrawn slot is never looked at, so it may have another size or be a
        // default image.
        if (!drawn[g]) continue;
        const Bytes texture = fixtures::expected_rgba(textures[g], palette);
        for (std::size_t r = 0; r < height; ++r) {
            // Copies one texture row into its slot. With four slots of width 32, row 1 of slot 2
            // goes to pixel 1 * 128 + 64 = 192, which is byte 768, and comes from byte 128 of the
            // texture.
            std::copy_n(texture.begin() + r * width * 4, width * 4, strip.begin() + (r * strip_width + g * width) * 4);
        }
    }
    return strip;
}

// Field positions of a written file, read back from its own offsets.
struct Layout {
    std::size_t tex0;
    std::size_t texture_dictionary;
    std::size_t texture_info;
    std::size_t palette_dictionary;
};

// Follows the offsets stored in the file: the block offset at 16 counts from the file start, both
// dictionary offsets count from the block, and the info offset at +6 counts from its dictionary.
// Call it before patching any of these fields, or the positions follow the patched values.
Layout layout_of(const Bytes& file) {
    const std::size_t tex0 = read_u32le(file, 16);
    const std::size_t texture_dictionary = tex0 + read_u16le(file, tex0 + 0x0E);
    return {tex0, texture_dictionary, texture_dictionary + read_u16le(file, texture_dictionary + 6),
            tex0 + read_u16le(file, tex0 + 0x34)};
}

// The info section has 4 bytes ahead of its 8-byte entries, so texture 1 has its word at +12. The
// low 16 bits locate the texture data; the size exponents are at bits 20 and 23.
std::size_t parameter_word_at(const Layout& layout, std::size_t g) {
    return layout.texture_info + 4 + 8 * g;
}

struct SizeCase {
    std::size_t count;
    std::uint32_t width;
    std::uint32_t height;
};

class Btx0Strips : public ::testing::TestWithParam<SizeCase> {};

// Besides the pixels this fixes the reported sizes: the strip is count * width wide and one
// texture high.
TEST_P(Btx0Strips, DrawEveryTextureWithBothPalettes) {
    const auto [count, width, height] = GetParam();
    const auto textures = frames(count, width, height);
    auto strips = decode_btx0_strips(fixtures::build_btx0(textures, kTwoPalettes));
    ASSERT_TRUE(strips.has_value()) << failure_of(strips);
    EXPECT_EQ(strips->texture_count, count);
    EXPECT_EQ(strips->texture_width, width);
    EXPECT_EQ(strips->texture_height, height);
    EXPECT_EQ(strips->strip_width, count * width);
    EXPECT_EQ(strips->strip_height, height);
    const std::vector<bool> all(count, true);
    EXPECT_EQ(strips->normal, expected_strip(textures, all, width, height, palette_of(kTwoPalettes[0])));
    EXPECT_EQ(strips->shiny, expected_strip(textures, all, width, height, palette_of(kTwoPalettes[1])));
}

// The sizes include a single texture and shapes that are much taller or wider than square, where
// mixing up width and height would show.
INSTANTIATE_TEST_SUITE_P(Table, Btx0Strips,
                         ::testing::Values(SizeCase{4, 32, 32}, SizeCase{8, 64, 64}, SizeCase{1, 8, 8},
                                           SizeCase{3, 16, 64}, SizeCase{2, 128, 8}),
                         [](const auto& info) {
                             return std::to_string(info.param.count) + "x" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A missing second palette is not an error: the shiny strip then uses the only one there is.
TEST(Btx0, OnePaletteDrawsBothStripsAlike) {
    const std::vector<Bgr555List> one = {kTwoPalettes[1]};
    auto strips = decode_btx0_strips(fixtures::build_btx0(frames(3, 32, 32), one));
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->normal, strips->shiny);
}

TEST(Btx0, ColourZeroIsTransparentWhateverItsStoredValue) {
    // All 64 pixels have index 0, so both strips must be nothing but zero bytes.
    const std::vector<IndexImage> textures = {IndexImage{8, 8, std::vector<std::uint8_t>(64, 0)}};
    auto strips = decode_btx0_strips(fixtures::build_btx0(textures, kTwoPalettes));  // colour 0 stored as 0x7FFF
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->normal, Bytes(8 * 8 * 4, 0));
    EXPECT_EQ(strips->shiny, Bytes(8 * 8 * 4, 0));
}

TEST(Btx0, ATextureOfAnotherSizeLeavesItsSlotEmpty) {
    auto textures = frames(4, 32, 32);
    // The first texture sets the slot size of 32x32. The 16x32 texture does not fit it and is left
    // out, but its slot still counts, giving 4 * 32 = 128.
    textures[2] = fixtures::patterned_image(16, 32, 99);
    auto strips = decode_btx0_strips(fixtures::build_btx0(textures, kTwoPalettes));
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->strip_width, 128U);
    const std::vector<bool> drawn = {true, true, false, true};
    EXPECT_EQ(strips->normal, expected_strip(textures, drawn, 32, 32, palette_of(kTwoPalettes[0])));
    EXPECT_EQ(strips->shiny, expected_strip(textures, drawn, 32, 32, palette_of(kTwoPalettes[1])));
}

TEST(Btx0, TextureDataPastTheBlockEndLeavesItsSlotEmpty) {
    const auto textures = frames(3, 16, 16);
    const Bytes file = fixtures::build_btx0(textures, kTwoPalettes);  // the last texture's data ends the file
    const Palette normal = palette_of(kTwoPalettes[0]);
    EXPECT_EQ(decode_btx0_strips(file)->normal, expected_strip(textures, {true, true, true}, 16, 16, normal));
    // One missing byte is enough to drop the whole texture; it is not drawn in part.
    auto cut = decode_btx0_strips(truncated(file, file.size() - 1));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->normal, expected_strip(textures, {true, true, false}, 16, 16, normal));
}

TEST(Btx0, ATextureEntryTableEndingEarlyLeavesTheLastSlotsEmpty) {
    const auto textures = frames(5, 16, 8);
    // With the texture dictionary at the end of the file, cutting the file shortens the entry
    // table without touching texture or palette data.
    Bytes file = fixtures::build_btx0(textures, kTwoPalettes, Btx0Tail::TextureDictionary);
    const Layout layout = layout_of(file);
    // Raises the count byte from 5 to 8, so three entries are claimed that the cut file no longer
    // has. They still widen the strip to 8 * 16 = 128 pixels.
    patch_u8(file, layout.texture_dictionary + 1, 8);
    file.resize(parameter_word_at(layout, 5));  // drop the names after the fifth entry
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value()) << failure_of(strips);
    EXPECT_EQ(strips->texture_count, 8U);
    EXPECT_EQ(strips->strip_width, 8 * 16U);
    std::vector<bool> drawn = {true, true, true, true, true, false, false, false};
    auto padded = textures;
    // Default images fill slots 5 to 7 so the list matches the eight slots; they are not drawn.
    padded.resize(8);
    EXPECT_EQ(strips->normal, expected_strip(padded, drawn, 16, 8, palette_of(kTwoPalettes[0])));
}

TEST(Btx0, ATextureAfterAGapKeepsItsOwnSlot) {
    const auto textures = frames(3, 8, 8);
    Bytes file = fixtures::build_btx0(textures, kTwoPalettes);
    const Layout layout = layout_of(file);
    // Only the low half of the word is changed, so the texture keeps its size and fails by its
    // data position alone. Texture 2 must still start at pixel 16 and not move up into the gap.
    patch_u16(file, parameter_word_at(layout, 1), 0xFFFF);  // texture 1's data far beyond the block
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->normal, expected_strip(textures, {true, false, true}, 8, 8, palette_of(kTwoPalettes[0])));
}

TEST(Btx0, EveryTextureIsReadAsFourBitWhateverItsFormat) {
    const auto textures = frames(2, 8, 16);
    Bytes file = fixtures::build_btx0(textures, kTwoPalettes);
    const Layout layout = layout_of(file);
    for (std::size_t g = 0; g < 2; ++g) {
        const std::size_t at = parameter_word_at(layout, g);
        // The mask sets bits 16 to 19 and 26 to 31. It leaves out bits 20 to 25, which hold the
        // size, and the low 16 bits, which locate the data, so the result must stay the same.
        patch_u32(file, at, read_u32le(file, at) | 0xFC0F0000U);  // format, transparency and unread bits
    }
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->normal, expected_strip(textures, {true, true}, 8, 16, palette_of(kTwoPalettes[0])));
}

TEST(Btx0, APaletteOutsideTheBlockIsSixteenEmptyColours) {
    const auto textures = frames(2, 8, 8);
    Bytes file = fixtures::build_btx0(textures, kTwoPalettes);
    const Layout layout = layout_of(file);
    const std::size_t palette_info = layout.palette_dictionary + read_u16le(file, layout.palette_dictionary + 6);
    // Palette entries are 4 bytes each after a 4-byte head, so the second one is at +8. An offset
    // outside the block gives an all-zero strip for that palette and leaves the other untouched.
    patch_u16(file, palette_info + 4 + 4, 0xFFFF);  // the shiny palette's offset
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->shiny, Bytes(strips->shiny.size(), 0));
    EXPECT_EQ(strips->normal, expected_strip(textures, {true, true}, 8, 8, palette_of(kTwoPalettes[0])));
}

TEST(Btx0, AShortPaletteAtTheBlockEndIsCutThere) {
    // One palette of three colours placed as the last bytes of the block.
    const std::vector<IndexImage> textures = {IndexImage{8, 8, std::vector<std::uint8_t>(64, 2)}};
    Bytes file = fixtures::build_btx0(textures, std::vector<Bgr555List>{{0x7FFF, 0x001F, 0x03E0}});
    const std::size_t tex0 = read_u32le(file, 16);
    const std::size_t palette_data = tex0 + read_u32le(file, tex0 + 0x38);
    // Copied out first, because inserting into a vector from its own range is not allowed: the
    // insertion can invalidate the source iterators.
    const Bytes colours(file.begin() + palette_data, file.begin() + palette_data + 6);
    file.insert(file.end(), colours.begin(), colours.end());
    // The offset at 0x38 counts from the block start, so the block's own position is taken off.
    // After this only 6 bytes follow the palette start, where 16 colours would need 32.
    patch_u32(file, tex0 + 0x38, static_cast<std::uint32_t>(file.size() - 6 - tex0));
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value()) << failure_of(strips);
    // The texture uses index 2 throughout, which is 0x03E0: green at its full 31 of 31, thus 255,
    // with red and blue at 0 and opaque.
    EXPECT_EQ(std::vector<std::uint8_t>(strips->normal.begin(), strips->normal.begin() + 4),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

// --- failures ---

struct FailureCase {
    const char* name;
    Bytes file;
    std::string failure;
};

// Each case changes a fresh copy of one valid file. The pairs mark the limits: a block offset
// equal to the file size passes the bounds check and fails on the magic, one more is out of
// bounds. A 59-byte block fails although its magic is written correctly. An offset of rest - 7
// leaves a dictionary 7 bytes, one too few. TextureInfoPastTheEnd puts the info 7 bytes before the
// file end, so after its 4-byte head only 3 bytes remain for the first word.
std::vector<FailureCase> failure_cases() {
    const Bytes good = fixtures::build_btx0(frames(2, 8, 8), kTwoPalettes);
    const Layout layout = layout_of(good);
    const std::size_t rest = good.size() - layout.tex0;
    const auto with = [&good](auto patch) {
        Bytes file = good;
        patch(file);
        return file;
    };
    // The magic is correct and only the length is one byte short of 80, yet the reason given is
    // the one for a wrong magic.
    Bytes seventy_nine(79, 0);
    std::copy_n("BTX0", 4, seventy_nine.begin());
    return {
        {"SeventyNineBytes", seventy_nine, "BTX0: missing BTX0 header magic"},
        {"FileMagic", with([](Bytes& f) { f[3] = '1'; }), "BTX0: missing BTX0 header magic"},
        {"Tex0AtTheFileEnd", with([&](Bytes& f) { patch_u32(f, 16, static_cast<std::uint32_t>(f.size())); }),
         "BTX0-TEX0: missing TEX0 block magic"},
        {"Tex0PastTheFileEnd", with([&](Bytes& f) { patch_u32(f, 16, static_cast<std::uint32_t>(f.size() + 1)); }),
         "BTX0-TEX0: TEX0 offset out of bounds"},
        {"Tex0OffsetNearTheTop", with([](Bytes& f) { patch_u32(f, 16, 0xFFFFFFFF); }),
         "BTX0-TEX0: TEX0 offset out of bounds"},
        {"BlockOf59Bytes", with([&](Bytes& f) {
             patch_u32(f, 16, static_cast<std::uint32_t>(f.size() - 59));
             std::copy_n("TEX0", 4, f.end() - 59);
         }),
         "BTX0-TEX0: missing TEX0 block magic"},
        {"BlockMagic", with([&](Bytes& f) { f[layout.tex0 + 2] = 'Y'; }), "BTX0-TEX0: missing TEX0 block magic"},
        {"TextureDictionaryPastTheEnd",
         with([&](Bytes& f) { patch_u16(f, layout.tex0 + 0x0E, static_cast<std::uint16_t>(rest - 7)); }),
         "BTX0-TEX0: invalid TEX0/PLTT offsets"},
        {"PaletteDictionaryPastTheEnd",
         with([&](Bytes& f) { patch_u16(f, layout.tex0 + 0x34, static_cast<std::uint16_t>(rest - 7)); }),
         "BTX0-TEX0: invalid TEX0/PLTT offsets"},
        {"PaletteDataAtTheEnd",
         with([&](Bytes& f) { patch_u32(f, layout.tex0 + 0x38, static_cast<std::uint32_t>(rest)); }),
         "BTX0-TEX0: invalid TEX0/PLTT offsets"},
        {"NoTextures", with([&](Bytes& f) { patch_u8(f, layout.texture_dictionary + 1, 0); }),
         "BTX0-TEX0: zero textures or palettes in BTX0"},
        {"NoPalettes", with([&](Bytes& f) { patch_u8(f, layout.palette_dictionary + 1, 0); }),
         "BTX0-TEX0: zero textures or palettes in BTX0"},
        {"TextureInfoPastTheEnd",
         with([&](Bytes& f) {
             patch_u16(f, layout.texture_dictionary + 6,
                       static_cast<std::uint16_t>(f.size() - layout.texture_dictionary - 7));
         }),
         "BTX0-TEX0: missing first texture entry"},
        {"StripTooLargeToDecode",
         with([&](Bytes& f) {
             patch_u8(f, layout.texture_dictionary + 1, 255);
             // An exponent of 7 means 8 << 7 = 1024 pixels. With 255 textures, the most a count
             // byte can hold, the strip would be 255 * 1024 = 261120 wide, so it must be refused
             // by its size.
             patch_u32(f, parameter_word_at(layout, 0), 7U << 20 | 7U << 23);
         }),
         "BTX0-TEX0: strip of 261120x1024 pixels exceeds the decode limit"},
    };
}

class Btx0Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Btx0Failures, FailWithTheExactReason) {
    EXPECT_EQ(failure_of(decode_btx0_strips(GetParam().file)), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(Table, Btx0Failures, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The block needs 60 bytes because its last field read, at 0x38, is 4 bytes long. The dictionary
// is at file offset 68, its info offset is 0, and the first entry's word is therefore at 72. That
// word is zero, which means 8 << 0 = 8 pixels each way.
TEST(Btx0, EightyBytesAreEnoughToBeRead) {
    // The smallest file that passes every check: header, a 60-byte block, dictionaries inside it.
    Bytes file(80, 0);
    std::copy_n("BTX0", 4, file.begin());
    patch_u32(file, 16, 20);
    std::copy_n("TEX0", 4, file.begin() + 20);
    patch_u16(file, 20 + 0x0E, 0x30);  // texture dictionary: count 1, info at +0 -> entry at +4
    patch_u8(file, 20 + 0x30 + 1, 1);
    patch_u16(file, 20 + 0x34, 0x30);  // the palette dictionary shares it
    // 59 is the last byte of the 60-byte block; an offset equal to the block size is refused.
    patch_u32(file, 20 + 0x38, 59);
    auto strips = decode_btx0_strips(file);
    ASSERT_TRUE(strips.has_value()) << failure_of(strips);
    EXPECT_EQ(strips->strip_width, 8U);
    EXPECT_EQ(strips->strip_height, 8U);
}

}  // namespace
}  // namespace varnok
