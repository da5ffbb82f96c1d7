/*
 * Finds the item icon table in a cartridge image by its pattern of repeated pointers and turns
 * chosen rows into WebP files. extract_item_icons scans once for the table start and passes that
 * offset to render_icon_row for each listed item, which follows the row's two pointers, unpacks
 * pixels and colours, and encodes a square picture. Without a table the result is empty, and a row
 * that fails at some step is left out while the others go on.
 */
#include "containers/gba/item_icons.hpp"

#include <optional>

#include "codecs/lz/lz.hpp"
#include "codecs/pixel/pixel.hpp"
#include "codecs/pixel/webp.hpp"
#include "containers/gba/gba_pointer.hpp"

namespace varnok {

namespace {

constexpr std::uint64_t kScanStart = 4096;
constexpr std::uint64_t kScanStep = 4;
// is_icon_table does no bounds check of its own. Its farthest read, pic(22), ends 8 * 22 + 4 = 180
// bytes past the candidate, so this margin keeps it inside the image.
constexpr std::uint64_t kScanTail = 800;
constexpr std::uint64_t kPairBytes = 8;
constexpr std::uint8_t kLz10Tag = 0x10;
constexpr std::uint64_t kLargeIconBytes = 512;  // 4 x 4 tiles
constexpr std::uint64_t kSmallIconBytes = 288;  // 3 x 3 tiles

bool is_icon_size(std::uint32_t size) { return size == kSmallIconBytes || size == kLargeIconBytes; }
bool is_palette_size(std::uint32_t size) { return size >= 16 && size <= 32; }

// A valid pointer to an LZ10 header whose declared output size passes `accept`.
template <class Accept>
bool points_to_lz10(ByteView image, std::uint32_t pointer, Accept accept) {
    const auto at = gba_pointer_offset(pointer, image.size());
    if (!at || !fits(*at, 4, image.size()) || image[*at] != kLz10Tag) return false;
    // The low byte is the tag and the upper 24 bits are the output size: 0x00020010 gives 0x200,
    // or 512 bytes, a large icon.
    const std::uint32_t size = read_u32le(image, *at) >> 8;
    return accept(size);
}

// Sister items share one picture (and only those), which is what marks the icon table.
bool is_icon_table(ByteView image, std::uint64_t t) {
    const auto pic = [&](std::uint64_t k) { return read_u32le(image, t + kPairBytes * k); };
    const auto pal = [&](std::uint64_t k) { return read_u32le(image, t + kPairBytes * k + 4); };
    const bool shared = pic(21) == pic(13) && pic(22) == pic(13) && pic(16) == pic(15) && pic(17) == pic(15) &&
                        pic(18) == pic(15) && pic(20) == pic(19);
    // Without these inequalities a zero-filled or repeating area would pass all the equalities
    // above.
    const bool distinct = pic(15) != pic(13) && pic(19) != pic(13) && pic(19) != pic(15) && pic(1) != pic(0) &&
                          pic(2) != pic(1) && pic(3) != pic(2) && pic(4) != pic(3) && pic(4) != pic(0);
    return shared && distinct && points_to_lz10(image, pic(4), is_icon_size) &&
           points_to_lz10(image, pal(4), is_palette_size) && points_to_lz10(image, pic(13), is_icon_size) &&
           points_to_lz10(image, pic(15), is_icon_size);
}

std::optional<std::uint64_t> find_icon_table(ByteView image) {
    for (std::uint64_t t = kScanStart; t < image.size() - kScanTail; t += kScanStep) {
        if (is_icon_table(image, t)) return t;
    }
    return std::nullopt;
}

std::optional<Bytes> render_icon_row(ByteView image, std::uint64_t table, std::uint16_t item_number) {
    const std::uint64_t at = table + kPairBytes * item_number;
    if (!fits(at, kPairBytes, image.size())) return std::nullopt;
    const auto pixels_at = read_gba_pointer(image, at);
    const auto palette_at = read_gba_pointer(image, at + 4);
    if (!pixels_at || !palette_at) return std::nullopt;

    const auto pixels = lz10_decompress(image.subspan(*pixels_at));
    const auto colours = lz10_decompress(image.subspan(*palette_at));
    if (!pixels || !colours) return std::nullopt;
    const Palette palette = bgr555_to_rgba(*colours, true);

    // The side comes from the unpacked size: 512 bytes or more give 4 tiles (32 pixels), 288 to
    // 511 give 3 (24 pixels), and anything shorter is refused.
    const std::uint64_t tiles = pixels->size() >= kLargeIconBytes ? 4 : pixels->size() >= kSmallIconBytes ? 3 : 0;
    if (tiles == 0) return std::nullopt;
    const auto rgba = decode_4bpp_tiled(*pixels, tiles, tiles, palette);
    if (!rgba) return std::nullopt;
    auto webp = encode_webp(*rgba, static_cast<std::uint32_t>(tiles * 8), static_cast<std::uint32_t>(tiles * 8));
    if (!webp) return std::nullopt;
    return std::move(*webp);
}

}  // namespace

NamedWebp extract_item_icons(ByteView image) {
    NamedWebp icons;
    // The scan bound subtracts kScanTail from an unsigned size, which would wrap for an image
    // below 800 bytes.
    if (image.size() < kScanStart) return icons;
    const auto table = find_icon_table(image);
    if (!table) return icons;
    for (const auto& row : kItemIconRows) {
        if (auto webp = render_icon_row(image, *table, row.item_number)) {
            icons.emplace(std::string(row.name), std::move(*webp));
        }
    }
    return icons;
}

}  // namespace varnok
