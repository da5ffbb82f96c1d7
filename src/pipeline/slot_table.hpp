#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// The five ROM slots; the index orders opening, baking and every map keyed by slot.
enum class RomSlotId : std::uint8_t {
    Slot1Tovasi,
    Slot2Quessen,
    Slot3DurnSellor,
    Slot4MerrowTallis,
    Slot5Ossery,
};

inline constexpr std::array<RomSlotId, 5> kAllSlots{RomSlotId::Slot1Tovasi, RomSlotId::Slot2Quessen,
                                                    RomSlotId::Slot3DurnSellor, RomSlotId::Slot4MerrowTallis,
                                                    RomSlotId::Slot5Ossery};

enum class RomFormat : std::uint8_t { Gba, Nds };

struct SlotInfo {
    std::string_view name;  // "slot3_durn_sellor": the slot's identifier everywhere
    RomFormat format;
    std::uint64_t game_code_offset;
    std::uint64_t revision_offset;
    std::vector<std::string_view> prefixes;  // accepted game-code prefixes, in table order
    std::vector<std::string> known_digests;  // SHA-1 of known good dumps, lowercase hex
};

const SlotInfo& slot_info(RomSlotId slot);
std::string_view slot_name(RomSlotId slot);
std::optional<RomSlotId> slot_from_name(std::string_view name);

// "verified_exact" when the digest is one of the slot's known good dumps; it never decides acceptance.
enum class VerificationTier : std::uint8_t { VerifiedExact, VerifiedCompatible };

VerificationTier tier_for_digest(RomSlotId slot, std::string_view sha1_hex);

// Tuning shared by verification and the bake.
struct PipelineConfig {
    std::uint64_t slot1_min_tileset_run = 43;
    std::uint64_t slot2_min_tileset_run = 17;
    std::uint16_t battle_species = 649;
    std::uint16_t follower_species = 493;
    bool strict_checks = true;
    bool operator==(const PipelineConfig&) const = default;
};

}  // namespace varnok
