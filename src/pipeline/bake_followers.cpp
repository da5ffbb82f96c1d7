/*
 * Bakes the follower sprites of the slot-4 image. The image is verified and its follower archive
 * indexed; then a fixed table gives, for each species, the archive entry of its sprite and perhaps
 * of a female one. An entry decodes to two strips of equal size, normal and shiny, which go to the
 * encoder threads as separate WebP files. The main sprite is required once its entry exists, while
 * the female one is optional.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "containers/nds/narc.hpp"
#include "containers/nitro2d/btx0.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/follower_table.hpp"
#include "pipeline/nds_paths.hpp"

namespace varnok {
namespace {

// The variant carries the underscores around it: species 25 gives "25_normal.webp" with "_" and
// "25_female_normal.webp" with "_female_". The strips are taken by value because their pixels are
// moved out, one colouring at a time; width and height are shared and stay readable.
RomResult<void> write_strips(const BakeContext& bake, Btx0Strips strips, std::uint16_t species,
                             std::string_view variant) {
    const auto write = [&](std::string_view colouring, Bytes& pixels) {
        return write_webp_asset(bake, fmt::format("sprites/follower/{}{}{}.webp", species, variant, colouring),
                                RgbaImage{std::move(pixels), strips.strip_width, strips.strip_height});
    };
    if (auto wrote = write("normal", strips.normal); !wrote) return wrote;
    return write("shiny", strips.shiny);
}

// Expects an entry that bake_rows() has found to lie inside the archive, so a failure here means
// unusable data and ends the bake.
RomResult<void> bake_species_sprite(const BakeContext& bake, RomFile& file, const NarcIndex& index,
                                    std::uint16_t species, const FollowerRow& row) {
    auto bytes = read_narc_entry(index, file, row.entry);
    if (!bytes) return fail(std::move(bytes.error()));
    auto strips = decode_btx0_strips(*bytes);
    if (!strips) return fail(std::move(strips.error()));
    return write_strips(bake, std::move(*strips), species, "_");
}

// A female sprite that is missing, unreadable or undecodable is left out.
RomResult<void> bake_female_sprite(const BakeContext& bake, RomFile& file, const NarcIndex& index,
                                   std::uint16_t species, const FollowerRow& row) {
    // The flag is tested first, as the female entry number counts only when it is set.
    if (row.has_female == 0 || row.female_entry >= index.entries.size()) return {};
    auto bytes = read_narc_entry(index, file, row.female_entry);
    if (!bytes) return {};
    auto strips = decode_btx0_strips(*bytes);
    if (!strips) return {};
    // From here on errors count again: a female strip that decoded but cannot be handed on ends
    // the bake.
    return write_strips(bake, std::move(*strips), species, "_female_");
}

RomResult<void> bake_rows(BakeContext& bake, RomFile& file, const NarcIndex& index) {
    // The smaller of the two limits keeps the table index below in range, whatever the
    // configuration asks for.
    const std::uint16_t rows = std::min(bake.config.follower_species, kFollowerTableSpecies);
    for (std::uint16_t species = 1; species <= rows; ++species) {
        const FollowerRow& row = follower_table()[species - 1];
        // Skips the whole row, female sprite included; it is neither counted nor reported as
        // progress.
        if (row.entry >= index.entries.size()) continue;
        if (auto wrote = bake_species_sprite(bake, file, index, species, row); !wrote) return wrote;
        if (auto wrote = bake_female_sprite(bake, file, index, species, row); !wrote) return wrote;
        if (is_progress_species(species, rows)) {
            if (auto sent = bake.report(follower_species_event(species, rows)); !sent) return sent;
        }
        ++bake.counts.followerSpritesSpecies;
    }
    return {};
}

}  // namespace

RomResult<VerifiedSlotRecord> bake_followers(BakeContext& bake) {
    auto slot = open_verified_slot(bake, RomSlotId::Slot4MerrowTallis);
    if (!slot) return fail(std::move(slot.error()));
    RomFile& file = *slot->file;
    auto fs = read_nitro_fs(file);
    if (!fs) return fail(std::move(fs.error()));
    auto entry = find_verified_file(*fs, kFollowerArchive);
    if (!entry) return fail(std::move(entry.error()));
    auto index = read_narc_index(file, *entry);
    if (!index) return fail(std::move(index.error()));
    if (auto baked = bake_rows(bake, file, *index); !baked) return fail(std::move(baked.error()));
    return std::move(slot->record);
}

}  // namespace varnok
