/*
 * Verifies the slot-5 image and saves up to three icons from it. Verification, reading the file
 * system and writing must succeed, but the icons themselves are optional: an absent archive, an
 * unusable palette or a broken icon just lowers the count. The archive index and palette are
 * loaded once and shared by the icons.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "codecs/pixel/webp.hpp"
#include "containers/nds/narc.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nclr.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/nds_paths.hpp"

namespace varnok {
namespace {

// Tried in this order; the second path matters only when the first is absent.
constexpr std::array<std::string_view, 2> kIconArchives{kIconArchive, kIconArchiveFallback};
constexpr std::uint64_t kPaletteEntry = 0;
constexpr std::array<std::uint64_t, 3> kIconEntries{7, 8, 9};

// The icon archive and the palette its icons are drawn with.
struct IconArchive {
    NarcIndex index;
    Palette palette;
};

// The first of the archive paths that the image holds.
const NitroFileEntry* find_icon_archive(const NitroFsIndex& fs) {
    for (const std::string_view path : kIconArchives) {
        if (const auto found = fs.find(std::string(path)); found != fs.end()) return &found->second;
    }
    return nullptr;
}

// Nothing when the archive or its palette cannot be used: the slot then yields no icons.
std::optional<IconArchive> open_icon_archive(RomFile& file, const NitroFsIndex& fs) {
    const NitroFileEntry* found = find_icon_archive(fs);
    if (!found) return std::nullopt;
    auto index = read_narc_index(file, *found);
    if (!index) return std::nullopt;
    auto palette_bytes = read_narc_entry(*index, file, kPaletteEntry);
    if (!palette_bytes) return std::nullopt;
    auto palette = parse_nclr_owned(std::move(*palette_bytes), true);
    if (!palette) return std::nullopt;
    // The index is moved last, as the palette has been read through it.
    return IconArchive{std::move(*index), std::move(*palette)};
}

// The icon's WebP file, or nothing when any step before the write fails.
std::optional<Bytes> encode_icon(RomFile& file, const IconArchive& archive, std::uint64_t entry) {
    auto bytes = read_narc_entry(archive.index, file, entry);
    if (!bytes) return std::nullopt;
    auto image = decode_ncgr_owned(std::move(*bytes), archive.palette);
    if (!image) return std::nullopt;
    auto webp = encode_webp(image->pixels, image->width, image->height);
    if (!webp) return std::nullopt;
    return std::move(*webp);
}

RomResult<std::uint64_t> write_icons(const BakeContext& bake, RomFile& file, const IconArchive& archive) {
    std::uint64_t written = 0;
    for (const std::uint64_t entry : kIconEntries) {
        // An archive of 9 entries still gives icons 7 and 8; only 9 is skipped. File names keep
        // the entry number, so gaps do not shift them.
        if (entry >= archive.index.entries.size()) continue;
        const auto webp = encode_icon(file, archive, entry);
        if (!webp) continue;
        // A failed write is not skipped like a bad icon: it ends the bake.
        if (auto wrote = write_asset(bake, fmt::format("icons/thalvi_reserve/icon_{}.webp", entry), *webp); !wrote) {
            return fail(std::move(wrote.error()));
        }
        ++written;
    }
    return written;
}

}  // namespace

RomResult<VerifiedSlotRecord> bake_reserve_icons(BakeContext& bake) {
    auto slot = open_verified_slot(bake, RomSlotId::Slot5Ossery);
    if (!slot) return fail(std::move(slot.error()));
    RomFile& file = *slot->file;
    auto fs = read_nitro_fs(file);
    if (!fs) return fail(std::move(fs.error()));
    // Without a usable archive the count is left untouched and the slot still returns its verified
    // record.
    if (const auto archive = open_icon_archive(file, *fs)) {
        auto icons = write_icons(bake, file, *archive);
        if (!icons) return fail(std::move(icons.error()));
        bake.counts.thalviReserveIcons = *icons;
    }
    return std::move(slot->record);
}

}  // namespace varnok
