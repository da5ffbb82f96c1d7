/*
 * Builds the progress events of a bake, each with its slot, text, step count and a percentage. The
 * percentages are fixed by hand so that the bar does not run backwards when the events are sent in
 * their declared order: 4, 16, 20, 28, then 28 to 60 for battle sprites, 62, 70 to 92 for
 * followers, 95 and 100.
 */
#include "pipeline/bake_progress.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace varnok {
namespace {

RomBakeProgress event(RomSlotId slot, std::string phase, std::uint64_t completed, std::uint64_t total,
                      std::uint64_t percent) {
    return {slot, std::move(phase), completed, total, static_cast<std::uint8_t>(percent)};
}

// A species loop's share of the bar: `base` plus `span` scaled by the species done.
std::uint64_t loop_percent(std::uint64_t base, std::uint64_t span, std::uint64_t species, std::uint64_t total) {
    // Multiplying before dividing keeps the fraction: species 50 of 100 gives 28 + 50 * 32 / 100 =
    // 44. The maximum avoids a division by zero when the total is 0.
    return base + species * span / std::max<std::uint64_t>(total, 1);
}

}  // namespace

RomBakeProgress slot1_started_event() {
    return event(RomSlotId::Slot1Tovasi, "校验tovasi卡带并烘焙velmora黄金动线双层瓦片/NPC/道具图集", 0, 1, 4);
}

RomBakeProgress slot1_done_event() {
    return event(RomSlotId::Slot1Tovasi, "velmora 2D 地图瓦片与 NPC/道具烘焙完成", 1, 1, 16);
}

RomBakeProgress slot2_started_event() {
    return event(RomSlotId::Slot2Quessen, "校验quessen卡带并预烘焙dresk基础图块集", 0, 1, 20);
}

RomBakeProgress slot2_done_event() {
    return event(RomSlotId::Slot2Quessen, "quessen主图块集预烘焙完成", 1, 1, 28);
}

RomBakeProgress battle_species_event(std::uint64_t species, std::uint64_t species_total) {
    return event(RomSlotId::Slot3DurnSellor,
                 fmt::format("正在流式烘焙durn_sellor战斗精灵 (#{:03}/{})", species, species_total), species,
                 species_total, loop_percent(28, 32, species, species_total));
}

RomBakeProgress cries_started_event(std::uint64_t species_total) {
    return event(RomSlotId::Slot3DurnSellor, "正在流式解码durn_sellor SDAT varnok叫声音频 (.wav)", 0, species_total,
                 62);
}

// Species 50 of 100 gives 70 + 11 = 81. The text pads the number to three digits, as in #050.
RomBakeProgress follower_species_event(std::uint64_t species, std::uint64_t species_total) {
    return event(RomSlotId::Slot4MerrowTallis,
                 fmt::format("正在流式烘焙merrow_tallis 4 方向跟随图 (#{:03}/{})", species, species_total), species,
                 species_total, loop_percent(70, 22, species, species_total));
}

RomBakeProgress slot5_started_event() {
    return event(RomSlotId::Slot5Ossery, "校验ossery卡带并登记thalvi预留资源锁", 0, 1, 95);
}

// The text says that cache-lock.json is locked, which holds only after write_manifest() has
// succeeded.
RomBakeProgress bake_done_event() {
    return event(RomSlotId::Slot5Ossery, "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定", 1, 1, 100);
}

}  // namespace varnok
