/*
 * Keeps the fixed facts about the five ROM slots and answers lookups by slot, name or digest. The
 * table is built once, on first use, from literal rows plus digests parsed out of embedded JSON.
 * Names and tiers are all read through slot_info, so they share that one table.
 */
#include "pipeline/slot_table.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "known_dumps_json.hpp"

namespace varnok {
namespace {

// The digests come from the data file shared with the front end, keyed by slot name.
std::vector<std::string> known_digests_of(const nlohmann::json& dumps, std::string_view name) {
    std::vector<std::string> digests;
    if (!dumps.is_object()) return digests;
    const auto found = dumps.find(name);
    // A missing or misshapen entry gives an empty list, so tier_for_digest answers
    // VerifiedCompatible for that slot.
    if (found == dumps.end() || !found->is_array()) return digests;
    for (const auto& digest : *found) {
        if (digest.is_string()) digests.push_back(digest.get<std::string>());
    }
    return digests;
}

std::array<SlotInfo, 5> build_slot_table() {
    // With exceptions off, malformed JSON gives a discarded value, which fails is_object and
    // leaves each slot without digests.
    const auto dumps = nlohmann::json::parse(kKnownDumpsJson, nullptr, /*allow_exceptions=*/false);
    std::array<SlotInfo, 5> table{{
        {"slot1_tovasi", RomFormat::Gba, 0xAC, 0xBC, {"VKT"}, {}},
        {"slot2_quessen", RomFormat::Gba, 0xAC, 0xBC, {"VKQ"}, {}},
        {"slot3_durn_sellor", RomFormat::Nds, 0x0C, 0x1E, {"XDN", "XDS"}, {}},
        {"slot4_merrow_tallis", RomFormat::Nds, 0x0C, 0x1E, {"ZMW", "ZMT"}, {}},
        {"slot5_ossery", RomFormat::Nds, 0x0C, 0x1E, {"YSR"}, {}},
    }};
    for (auto& info : table) info.known_digests = known_digests_of(dumps, info.name);
    return table;
}

}  // namespace

const SlotInfo& slot_info(RomSlotId slot) {
    static const std::array<SlotInfo, 5> table = build_slot_table();
    // Rows must stay in enumerator order.
    return table[static_cast<std::size_t>(slot)];
}

std::string_view slot_name(RomSlotId slot) { return slot_info(slot).name; }

std::optional<RomSlotId> slot_from_name(std::string_view name) {
    for (const RomSlotId slot : kAllSlots) {
        if (slot_name(slot) == name) return slot;
    }
    return std::nullopt;
}

VerificationTier tier_for_digest(RomSlotId slot, std::string_view sha1_hex) {
    const auto& digests = slot_info(slot).known_digests;
    // Compares text exactly, so sha1_hex must use the list's letter case.
    return std::ranges::find(digests, sha1_hex) != digests.end() ? VerificationTier::VerifiedExact
                                                                 : VerificationTier::VerifiedCompatible;
}

}  // namespace varnok
