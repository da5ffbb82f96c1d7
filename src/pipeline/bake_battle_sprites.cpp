/*
 * Turns the slot-3 image into battle sprites, one metadata file and the cries. Once the image is
 * verified, its file system index leads to the sprite archive, and a loop takes one species at a
 * time: palettes first, as the sprites are decoded with them, then sprites, then cell and
 * animation data. Decoded images go to the encoder threads, while the metadata gathers in memory
 * and is written once, after the loop. The cries come last, from a second archive found through
 * the same index. Failures end the bake, except that undecodable female sprites and unusable
 * metadata entries are tolerated.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "containers/nds/narc.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/ncer.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nclr.hpp"
#include "containers/sound/sdat.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/nds_paths.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

constexpr std::string_view kMetadataFile = "sprites/battle/oam-metadata.json";

// Species s owns archive entries 20s to 20s + 19; these are the ones the bake reads.
constexpr std::uint64_t kEntriesPerSpecies = 20;
namespace entry {
// The back entries repeat the front ones nine places on: 0 and 9, 1 and 10, 4 and 13, 5 and 14.
// The two palettes that close the block serve front, back and female sprites alike.
constexpr std::uint64_t kFront = 0;
constexpr std::uint64_t kFemaleFront = 1;
constexpr std::uint64_t kFrontCells = 4;
constexpr std::uint64_t kFrontAnimation = 5;
constexpr std::uint64_t kBack = 9;
constexpr std::uint64_t kFemaleBack = 10;
constexpr std::uint64_t kBackCells = 13;
constexpr std::uint64_t kBackAnimation = 14;
constexpr std::uint64_t kNormalPalette = 18;
constexpr std::uint64_t kShinyPalette = 19;
}  // namespace entry

// The open battle-sprite archive of the slot-3 image.
struct BattleArchive {
    // Borrowed from the verified slot, which must stay alive as long as the archive is read.
    RomFile& file;
    NarcIndex index;

    // Offset is one of the entry constants, counted from the start of the species' block: the
    // front cells of species 3 are entry 3 * 20 + 4 = 64. The constants are 64-bit, so the product
    // cannot overflow.
    RomResult<Bytes> read(std::uint16_t species, std::uint64_t offset) const {
        return read_narc_entry(index, file, species * kEntriesPerSpecies + offset);
    }
};

struct SpeciesPalettes {
    Palette normal;
    Palette shiny;
};

// Both palettes are required: one that cannot be read or parsed ends the bake before any sprite of
// the species is decoded.
RomResult<SpeciesPalettes> read_palettes(const BattleArchive& archive, std::uint16_t species) {
    SpeciesPalettes palettes;
    // Each offset is paired with a pointer to the field it fills, so that the loop can write
    // through it although the pairs themselves are const.
    for (const auto& [offset, palette] : {std::pair{entry::kNormalPalette, &palettes.normal},
                                          std::pair{entry::kShinyPalette, &palettes.shiny}}) {
        auto bytes = archive.read(species, offset);
        if (!bytes) return fail(std::move(bytes.error()));
        auto parsed = parse_nclr_owned(std::move(*bytes), true);
        if (!parsed) return fail(std::move(parsed.error()));
        *palette = std::move(*parsed);
    }
    return palettes;
}

// The suffix brings its own leading underscore: species 25 with "_front" gives
// "sprites/battle/25_front.webp". sample_preview_assets() builds the same names by hand, so the
// two must change together.
std::string sprite_path(std::uint16_t species, std::string_view suffix) {
    return fmt::format("sprites/battle/{}{}.webp", species, suffix);
}

// Front or back: a sprite that does not decode ends the bake.
RomResult<void> write_sprite_pair(const BakeContext& bake, ByteView sprite, const SpeciesPalettes& palettes,
                                  std::uint16_t species, std::string_view suffix) {
    // An empty entry means that the species has no such sprite; this is a success with nothing
    // written.
    if (sprite.empty()) return {};
    auto normal = decode_battle_ncgr(sprite, palettes.normal);
    if (!normal) return fail(std::move(normal.error()));
    // Both colourings are decoded before either is handed on, so a failing shiny palette does not
    // leave a lone normal image behind.
    auto shiny = decode_battle_ncgr(sprite, palettes.shiny);
    if (!shiny) return fail(std::move(shiny.error()));
    if (auto wrote = write_webp_asset(bake, sprite_path(species, suffix), std::move(*normal)); !wrote) return wrote;
    return write_webp_asset(bake, sprite_path(species, fmt::format("{}_shiny", suffix)), std::move(*shiny));
}

// Female variants: each colouring that does not decode is left out on its own.
RomResult<void> write_female_pair(const BakeContext& bake, ByteView sprite, const SpeciesPalettes& palettes,
                                  std::uint16_t species, std::string_view suffix) {
    if (sprite.empty()) return {};
    for (const auto& [palette, colouring] : {std::pair{&palettes.normal, ""}, std::pair{&palettes.shiny, "_shiny"}}) {
        auto image = decode_battle_ncgr(sprite, *palette);
        // Only decoding is forgiven here; a failure from write_webp_asset() below still ends the
        // bake.
        if (!image) continue;
        if (auto wrote =
                write_webp_asset(bake, sprite_path(species, fmt::format("{}{}", suffix, colouring)), std::move(*image));
            !wrote) {
            return wrote;
        }
    }
    return {};
}

// Sets has_female as a side result for read_metadata(), which is why bake_species() has to run
// this first.
RomResult<void> write_sprites(const BakeContext& bake, const BattleArchive& archive, std::uint16_t species,
                              const SpeciesPalettes& palettes, bool& has_female) {
    struct Sprite {
        std::uint64_t offset;
        std::string_view suffix;
        bool female;
    };
    static constexpr Sprite kSprites[] = {{entry::kFront, "_front", false},
                                          {entry::kBack, "_back", false},
                                          {entry::kFemaleFront, "_front_female", true},
                                          {entry::kFemaleBack, "_back_female", true}};
    for (const Sprite& sprite : kSprites) {
        auto bytes = archive.read(species, sprite.offset);
        if (!bytes) return fail(std::move(bytes.error()));
        // Judged by the female front entry alone and by whether it holds bytes, not by whether it
        // decodes. A female back sprite has no influence on the flag.
        if (sprite.offset == entry::kFemaleFront) has_female = !bytes->empty();
        auto wrote = sprite.female ? write_female_pair(bake, *bytes, palettes, species, sprite.suffix)
                                   : write_sprite_pair(bake, *bytes, palettes, species, sprite.suffix);
        if (!wrote) return wrote;
    }
    return {};
}

// Metadata entries that cannot be read or parsed count as empty.
template <class Parsed>
Parsed parse_or_empty(const BattleArchive& archive, std::uint16_t species, std::uint64_t offset,
                      RomResult<Parsed> (*parse)(Bytes)) {
    auto bytes = archive.read(species, offset);
    // The check for an empty entry comes before parsing, so the parsers are not called on zero
    // bytes.
    if (!bytes || bytes->empty()) return {};
    auto parsed = parse(std::move(*bytes));
    return parsed ? std::move(*parsed) : Parsed{};
}

BattleSpriteMeta read_metadata(const BattleArchive& archive, std::uint16_t species, bool has_female) {
    // Kept in a local because both its size and its first cell are needed; the back cells are only
    // counted.
    auto front_cells = parse_or_empty(archive, species, entry::kFrontCells, &parse_ncer_owned);
    BattleSpriteMeta meta;
    meta.speciesId = species;
    meta.hasFemaleVariant = has_female;
    meta.frontCellCount = front_cells.size();
    meta.backCellCount = parse_or_empty(archive, species, entry::kBackCells, &parse_ncer_owned).size();
    meta.frontSequences = parse_or_empty(archive, species, entry::kFrontAnimation, &parse_nanr_owned);
    meta.backSequences = parse_or_empty(archive, species, entry::kBackAnimation, &parse_nanr_owned);
    // front() on an empty list is undefined, so without cells the primary cell keeps its default.
    if (!front_cells.empty()) meta.frontPrimaryCell = std::move(front_cells.front());
    return meta;
}

// The metadata is read only after the sprites have been handed on, and cannot fail; an error from
// here stems from the palettes, the sprites or the writing.
RomResult<BattleSpriteMeta> bake_species(const BakeContext& bake, const BattleArchive& archive,
                                         std::uint16_t species) {
    auto palettes = read_palettes(archive, species);
    if (!palettes) return fail(std::move(palettes.error()));
    bool has_female = false;
    if (auto wrote = write_sprites(bake, archive, species, *palettes, has_female); !wrote) {
        return fail(std::move(wrote.error()));
    }
    return read_metadata(archive, species, has_female);
}

// Every species up to the configured count whose block lies inside the archive.
RomResult<BattleSpriteMetadata> bake_all_species(BakeContext& bake, const BattleArchive& archive) {
    const std::uint16_t total = bake.config.battle_species;
    BattleSpriteMetadata metadata;
    // Species numbers start at 1, so entries 0 to 19 are not read. The second condition asks for
    // the last entry of the block: with 60 entries, species 2 passes (59 < 60) and species 3 stops
    // the loop (79). The counter is wider than the total, so it can pass even a total of 65535 and
    // end the loop.
    for (std::uint32_t s = 1; s <= total && s * kEntriesPerSpecies + 19 < archive.index.entries.size(); ++s) {
        const auto species = static_cast<std::uint16_t>(s);
        auto meta = bake_species(bake, archive, species);
        if (!meta) return fail(std::move(meta.error()));
        metadata.emplace(species, std::move(*meta));
        if (is_progress_species(s, total)) {
            // report() first waits for the encoders, so a failed image of an earlier species can
            // end the bake here.
            if (auto sent = bake.report(battle_species_event(s, total)); !sent) return fail(std::move(sent.error()));
        }
        ++bake.counts.battleSpritesSpecies;
    }
    return metadata;
}

// The cries are cut out of the same open image by offset and length; the result is the number that
// ends up in criesWavCount.
RomResult<std::uint64_t> bake_cries(const BakeContext& bake, RomFile& file, const NitroFsIndex& fs) {
    auto archive = find_verified_file(fs, kBattleSoundArchive);
    if (!archive) return fail(std::move(archive.error()));
    return extract_cries(file, archive->offset, archive->length, bake.config.battle_species, bake.root);
}

}  // namespace

RomResult<VerifiedSlotRecord> bake_battle_sprites(BakeContext& bake) {
    auto slot = open_verified_slot(bake, RomSlotId::Slot3DurnSellor);
    if (!slot) return fail(std::move(slot.error()));
    RomFile& file = *slot->file;
    auto fs = read_nitro_fs(file);
    // Kept until the end, since bake_cries() looks up the sound archive in the same index.
    if (!fs) return fail(std::move(fs.error()));
    auto entry = find_verified_file(*fs, kBattleSpriteArchive);
    if (!entry) return fail(std::move(entry.error()));
    auto index = read_narc_index(file, *entry);
    if (!index) return fail(std::move(index.error()));

    // If one species fails, no metadata file is written, though images of earlier species may
    // already be on disk.
    auto metadata = bake_all_species(bake, BattleArchive{file, std::move(*index)});
    if (!metadata) return fail(std::move(metadata.error()));
    if (auto wrote = write_asset(bake, kMetadataFile, serialize_oam_metadata(*metadata)); !wrote) {
        return fail(std::move(wrote.error()));
    }
    // Besides announcing the cries, this waits for the sprites still being encoded, so extraction
    // starts only after they have all been written.
    if (auto sent = bake.report(cries_started_event(bake.config.battle_species)); !sent) {
        return fail(std::move(sent.error()));
    }

    auto cries = bake_cries(bake, file, *fs);
    if (!cries) return fail(std::move(cries.error()));
    bake.counts.criesWavCount = *cries;
    // The record is a member of the local slot, so it needs an explicit move; the image file
    // closes when the slot goes out of scope.
    return std::move(slot->record);
}

}  // namespace varnok
