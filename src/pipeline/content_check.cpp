/*
 * Decides whether a slot's image holds what the bake needs and returns a short fingerprint string
 * when it does. For an NDS image the path runs from the file system to one archive's index, whose
 * entry count is held against the configured species count or a fixed minimum; for sprites and
 * followers a sample entry is also opened. An NDS image that reads well but lacks the expected
 * content gives a tampering error, while failures from the readers pass through unchanged.
 */
#include "pipeline/content_check.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "codecs/lz/lz.hpp"
#include "containers/gba/tileset_table.hpp"
#include "containers/nds/narc.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "pipeline/nds_paths.hpp"

namespace varnok {
namespace {

constexpr std::uint64_t kFirstSpeciesFront = 20;
constexpr std::uint64_t kFirstFollower = 297;
// This is the whole follower table: 297 entries ahead of species 1, one for each of 493 species,
// 13 female sprites and 43 alternate forms, so 297 + 493 + 13 + 43 = 846.
constexpr std::uint16_t kFullFollowerThreshold = 846;
constexpr std::size_t kMinIconEntries = 10;

RomExtractorError hack(RomSlotId slot, std::string reason) {
    return RomExtractorError::hack_rom_graphics_tampered(std::string(slot_name(slot)), std::move(reason));
}

// The pointer refers into the index, so the index must outlive it; null means the path is absent.
const NitroFileEntry* find_file(const NitroFsIndex& fs, std::string_view path) {
    const auto found = fs.find(std::string(path));
    return found == fs.end() ? nullptr : &found->second;
}

// The length test comes first because the comparison reads as many bytes as the magic has, so
// min_length must be at least that.
bool starts_with_magic(ByteView data, std::size_t min_length, std::string_view magic) {
    return data.size() >= min_length && std::equal(magic.begin(), magic.end(), data.begin());
}

RomResult<std::string> check_battle_sprites(RomFile& file, const PipelineConfig& config) {
    constexpr auto slot = RomSlotId::Slot3DurnSellor;
    auto fs = read_nitro_fs(file);
    if (!fs) return fail(std::move(fs.error()));
    const auto* archive = find_file(*fs, kBattleSpriteArchive);
    if (!archive) return fail(hack(slot, "missing /a/0/0/4 battle sprite NARC in NitroFS"));
    auto narc = read_narc_index(file, *archive);
    if (!narc) return fail(std::move(narc.error()));
    const std::uint64_t count = narc->entries.size();
    // Species 1 starts at entry 20 and each species takes 20 entries, so 2 species need 2 * 20 +
    // 20 = 60 entries, 0 to 59. The 64-bit factor widens the product before it can overflow.
    const std::uint64_t threshold = std::uint64_t{config.battle_species} * 20 + 20;
    if (count < threshold) {
        return fail(hack(slot, fmt::format("/a/0/0/4 entry count {} below required threshold {}", count, threshold)));
    }
    auto front = read_narc_entry(*narc, file, kFirstSpeciesFront);
    if (!front) return fail(std::move(front.error()));
    // The entry may be stored compressed, so the magic is looked for only after unpacking.
    auto unpacked = maybe_decompress(*front);
    if (!unpacked) return fail(std::move(unpacked.error()));
    if (!starts_with_magic(*unpacked, 16, "RGCN")) {
        return fail(hack(slot, "species #001 sprite entry does not unpack to RGCN (NCGR)"));
    }
    if (!find_file(*fs, kBattleSoundArchive)) return fail(hack(slot, "missing /sx_sound_data.sdat sound archive in NitroFS"));
    return fmt::format("dz_narc_{}", count);
}

RomResult<std::string> check_followers(RomFile& file, const PipelineConfig& config) {
    constexpr auto slot = RomSlotId::Slot4MerrowTallis;
    auto fs = read_nitro_fs(file);
    if (!fs) return fail(std::move(fs.error()));
    const auto* archive = find_file(*fs, kFollowerArchive);
    if (!archive) return fail(hack(slot, "missing /a/0/8/1 follower BTX0 NARC in NitroFS"));
    auto narc = read_narc_index(file, *archive);
    if (!narc) return fail(std::move(narc.error()));
    const std::uint64_t count = narc->entries.size();
    // Below 493 species the sum is at most 492 + 297 = 789 and so fits 16 bits; 100 species ask
    // for 397 entries.
    const std::uint16_t threshold = config.follower_species < 493
                                        ? static_cast<std::uint16_t>(config.follower_species + kFirstFollower)
                                        : kFullFollowerThreshold;
    if (count < threshold) {
        return fail(hack(slot, fmt::format("/a/0/8/1 entry count {} below required threshold {}", count, threshold)));
    }
    auto first = read_narc_entry(*narc, file, kFirstFollower);
    if (!first) return fail(std::move(first.error()));
    if (!starts_with_magic(*first, 24, "BTX0")) {
        return fail(hack(slot, "follower entry [297] does not start with BTX0 magic"));
    }
    return fmt::format("mrtl_btx0_{}", count);
}

RomResult<std::string> check_icons(RomFile& file, const PipelineConfig& config) {
    constexpr auto slot = RomSlotId::Slot5Ossery;
    auto fs = read_nitro_fs(file);
    if (!fs) return fail(std::move(fs.error()));
    const auto* archive = find_file(*fs, kIconArchive);
    if (!archive) archive = find_file(*fs, kIconArchiveFallback);
    if (!archive) return fail(hack(slot, "missing /varntool/icongra/oy_varn_icon.narc in Ossery NitroFS"));
    auto narc = read_narc_index(file, *archive);
    if (!narc) return fail(std::move(narc.error()));
    const std::size_t count = narc->entries.size();
    if (count < kMinIconEntries) return fail(hack(slot, "Ossery icon NARC has insufficient entries"));
    // The sound archive counts only under strict checks here, while the battle sprite slot asks
    // for its own in every case.
    if (config.strict_checks && !find_file(*fs, kOsserySoundArchive)) {
        return fail(hack(slot, "missing /data/sound/oy_sound_data.sdat in Ossery NitroFS"));
    }
    return fmt::format("oq_icons_{}", count);
}

}  // namespace

RomResult<std::string> check_gba_content(RomSlotId slot, ByteView image, const PipelineConfig& config) {
    // Whatever is not slot 1 gets the slot 2 layout and minimum run, so callers must pass one of
    // the two GBA slots.
    const bool slot1 = slot == RomSlotId::Slot1Tovasi;
    auto table = locate_tileset_table(image, slot1 ? GbaLayout::Slot1 : GbaLayout::Slot2,
                                      slot1 ? config.slot1_min_tileset_run : config.slot2_min_tileset_run,
                                      config.strict_checks);
    if (!table) return fail(std::move(table.error()));
    return std::move(table->anchor);
}

RomResult<std::string> check_nds_content(RomSlotId slot, RomFile& file, const PipelineConfig& config) {
    switch (slot) {
        case RomSlotId::Slot3DurnSellor: return check_battle_sprites(file, config);
        case RomSlotId::Slot4MerrowTallis: return check_followers(file, config);
        case RomSlotId::Slot5Ossery: return check_icons(file, config);
        case RomSlotId::Slot1Tovasi:
        case RomSlotId::Slot2Quessen: break;
    }
    // A GBA slot ends up here and gives an I/O error, not a tampering one, because its image was
    // never looked at.
    return fail(RomExtractorError::io(fmt::format("{} holds no NDS image", slot_name(slot))));
}

}  // namespace varnok
