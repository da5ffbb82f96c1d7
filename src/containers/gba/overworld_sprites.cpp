/*
 * Locates two tables in a cartridge image by their contents, one of tagged palettes and one of
 * pointers to sprite descriptions, and renders chosen sprites as WebP strips.
 * extract_overworld_sprites loads the palettes once into a map keyed by tag, then
 * render_sprite_row takes each listed sprite from its description to its frames, picks the palette
 * by tag and joins the frames side by side. Missing palettes only change the colours, while a
 * missing description table gives an empty result.
 */
#include "containers/gba/overworld_sprites.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "codecs/pixel/webp.hpp"
#include "containers/gba/gba_pointer.hpp"

namespace varnok {

namespace {

constexpr std::uint64_t kScanStart = 4096;
constexpr std::uint64_t kScanStep = 4;

constexpr std::uint64_t kPaletteScanTail = 128;
// The farthest field probed is entry 8's tag, at 8 * 8 + 4 = 68, whose two bytes end at 70.
constexpr std::uint64_t kPaletteProbeBytes = 70;
constexpr std::uint64_t kPaletteEntryBytes = 8;
constexpr std::uint64_t kPaletteEntryFields = 6;  // pointer and tag
constexpr std::uint64_t kPaletteEntries = 18;
constexpr std::uint64_t kColourBytes = 32;
constexpr std::uint16_t kFirstEntryTag = 0x1103;
constexpr std::uint16_t kPlayerPaletteTag = 0x1100;  // also entry 8's tag
constexpr std::uint16_t kSecondPlayerPaletteTag = 0x1110;

constexpr std::uint64_t kDescriptionScanTail = 400;
// Entry 7's pointer starts at 4 * 7 = 28 and ends at 32.
constexpr std::uint64_t kDescriptionProbeBytes = 32;
constexpr std::uint64_t kSecondPlayerNumber = 7;
constexpr std::uint64_t kDescriptionBytes = 36;
constexpr std::uint16_t kNoTileTag = 0xFFFF;
// 16 x 32 pixels at 4 bits each take 256 bytes.
constexpr std::uint16_t kPlayerFrameSize = 256;
constexpr std::uint16_t kPlayerWidth = 16;
constexpr std::uint16_t kPlayerHeight = 32;

constexpr std::uint64_t kFrameEntryBytes = 8;
constexpr std::uint64_t kFrameEntryFields = 6;  // pointer and size
constexpr std::uint64_t kMaxFrames = 9;

using PalettesByTag = std::unordered_map<std::uint16_t, Palette>;

struct SpriteDescription {
    std::uint16_t tile_tag;
    std::uint16_t palette_tag;
    std::uint16_t frame_size;
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t frame_table;  // raw pointer, checked by the row
};

// Used when a description's tag has no loaded palette. The static outlives every call, so
// render_sprite_row can bind a reference to it just as it does to a map entry.
const Palette& fallback_palette() {
    static const Palette palette{{0, 0, 0, 0}, {240, 240, 240, 255}, {200, 80, 60, 255}, {60, 80, 180, 255}};
    return palette;
}

std::optional<std::uint64_t> find_palette_table(ByteView image) {
    const std::uint64_t length = image.size();
    for (std::uint64_t p = kScanStart; p < length - kPaletteScanTail; p += kScanStep) {
        if (!fits(p, kPaletteProbeBytes, length)) continue;
        if (read_u16le(image, p + 4) != kFirstEntryTag || read_u16le(image, p + 6) != 0) continue;
        if (!read_gba_pointer(image, p)) continue;
        if (read_u16le(image, p + 68) == kPlayerPaletteTag) return p;
    }
    return std::nullopt;
}

// Without a table the map is empty and sprites still render in fallback colours. A bad entry is
// skipped rather than ending the loop, and a tag that occurs twice keeps the later palette.
PalettesByTag read_sprite_palettes(ByteView image) {
    PalettesByTag palettes;
    const auto table = find_palette_table(image);
    if (!table) return palettes;
    for (std::uint64_t e = 0; e < kPaletteEntries; ++e) {
        const std::uint64_t at = *table + kPaletteEntryBytes * e;
        // 18 entries span 144 bytes, more than the 128-byte scan tail guarantees, so each one
        // needs its own check. The last may lack its two padding bytes.
        if (!fits(at, kPaletteEntryFields, image.size())) continue;
        const auto colours = read_gba_pointer(image, at);
        if (!colours || !fits(*colours, kColourBytes, image.size())) continue;
        palettes[read_u16le(image, at + 4)] = bgr555_to_rgba(image.subspan(*colours, kColourBytes), true);
    }
    return palettes;
}

// The description that the table entry at `pointer_at` points to.
std::optional<SpriteDescription> read_description(ByteView image, std::uint64_t pointer_at) {
    const auto at = read_gba_pointer(image, pointer_at);
    if (!at || !fits(*at, kDescriptionBytes, image.size())) return std::nullopt;
    return SpriteDescription{read_u16le(image, *at),     read_u16le(image, *at + 2),  read_u16le(image, *at + 6),
                             read_u16le(image, *at + 8), read_u16le(image, *at + 10), read_u32le(image, *at + 28)};
}

bool is_player_description(const std::optional<SpriteDescription>& d, std::uint16_t palette_tag) {
    return d && d->tile_tag == kNoTileTag && d->palette_tag == palette_tag && d->frame_size == kPlayerFrameSize &&
           d->width == kPlayerWidth && d->height == kPlayerHeight;
}

// Requires entries 0 and 7 to describe player sprites of the same size but with different palette
// tags. One matching description alone could be reached from a stray pointer elsewhere; two at
// this fixed distance mark the table start.
std::optional<std::uint64_t> find_description_table(ByteView image) {
    const std::uint64_t length = image.size();
    for (std::uint64_t t = kScanStart; t < length - kDescriptionScanTail; t += kScanStep) {
        if (!fits(t, kDescriptionProbeBytes, length)) continue;
        if (is_player_description(read_description(image, t), kPlayerPaletteTag) &&
            is_player_description(read_description(image, t + 4 * kSecondPlayerNumber), kSecondPlayerPaletteTag)) {
            return t;
        }
    }
    return std::nullopt;
}

// `frame_table` is already an image offset here, unlike the raw pointer in SpriteDescription. No
// frame count is read: the first entry with another size, a bad pointer or data past the image
// ends the list, and kMaxFrames bounds it when the following bytes happen to match.
std::vector<ByteView> read_frames(ByteView image, std::uint32_t frame_table, std::uint16_t frame_size) {
    std::vector<ByteView> frames;
    for (std::uint64_t f = 0; f < kMaxFrames; ++f) {
        const std::uint64_t at = frame_table + kFrameEntryBytes * f;
        if (!fits(at, kFrameEntryFields, image.size()) || read_u16le(image, at + 4) != frame_size) break;
        const auto data = read_gba_pointer(image, at);
        if (!data || !fits(*data, frame_size, image.size())) break;
        frames.push_back(image.subspan(*data, frame_size));
    }
    return frames;
}

// Frames side by side; a frame that does not decode leaves its area transparent.
Bytes draw_strip(const std::vector<ByteView>& frames, std::uint64_t w, std::uint64_t h, const Palette& palette) {
    const std::uint64_t strip_width = frames.size() * w;
    Bytes strip(strip_width * h * 4, 0);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto frame = decode_4bpp_tiled(frames[f], w / 8, h / 8, palette);
        if (!frame) continue;
        for (std::uint64_t y = 0; y < h; ++y) {
            // Rows are copied one by one because a strip row is longer than a frame row. With nine
            // 16-pixel frames the strip is 144 wide, so row 1 of frame 2 starts at (144 + 32) * 4
            // = byte 704.
            std::copy_n(frame->begin() + y * w * 4, w * 4, strip.begin() + (y * strip_width + f * w) * 4);
        }
    }
    return strip;
}

std::optional<Bytes> render_sprite_row(ByteView image, std::uint64_t table, std::uint16_t graphics_number,
                                       const PalettesByTag& palettes) {
    const auto description = read_description(image, table + 4 * std::uint64_t{graphics_number});
    if (!description) return std::nullopt;
    const auto frame_table = gba_pointer_offset(description->frame_table, image.size());
    const std::uint64_t w = description->width;
    const std::uint64_t h = description->height;
    // draw_strip divides both sides by 8 to count tiles, so a remainder would be lost and the row
    // copies would no longer match the decoded frame.
    if (!frame_table || w == 0 || h == 0 || w % 8 != 0 || h % 8 != 0) return std::nullopt;

    const auto frames = read_frames(image, *frame_table, description->frame_size);
    if (frames.empty()) return std::nullopt;
    // Stored sizes alone cannot make us allocate: a strip this large could only hold frames too
    // short to decode (a frame holds at most 65,535 bytes).
    if (frames.size() * w * h > kMaxDecodedPixels) return std::nullopt;

    const auto found = palettes.find(description->palette_tag);
    const Palette& palette = found != palettes.end() ? found->second : fallback_palette();
    const Bytes strip = draw_strip(frames, w, h, palette);
    auto webp = encode_webp(strip, static_cast<std::uint32_t>(frames.size() * w), static_cast<std::uint32_t>(h));
    if (!webp) return std::nullopt;
    return std::move(*webp);
}

}  // namespace

NamedWebp extract_overworld_sprites(ByteView image) {
    NamedWebp sprites;
    // Both scans subtract a tail from the unsigned image size. This check keeps those subtractions
    // from wrapping on tiny images.
    if (image.size() < kScanStart) return sprites;
    const PalettesByTag palettes = read_sprite_palettes(image);
    const auto table = find_description_table(image);
    if (!table) return sprites;
    for (const auto& row : kOverworldSpriteRows) {
        if (auto webp = render_sprite_row(image, *table, row.graphics_number, palettes)) {
            sprites.emplace(std::string(row.name), std::move(*webp));
        }
    }
    return sprites;
}

}  // namespace varnok
