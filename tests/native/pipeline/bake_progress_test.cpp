/*
 * Checks the functions that build progress events against literal expected events, and then the
 * rule that picks which species of a loop report one. The builders run while the parameter list is
 * set up, and a single parameterized test compares each result with its row.
 */
#include <gtest/gtest.h>

#include "pipeline/bake_progress.hpp"

namespace varnok {
namespace {

struct EventCase {
    // Becomes part of the test name, so it has to be unique within the list and made of letters,
    // digits and underscores.
    const char* label;
    RomBakeProgress actual;
    RomBakeProgress expected;
};

class BakeProgressEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(BakeProgressEventTest, CarriesItsSlotPhaseUnitsAndPercent) {
    EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// The species percentages are rounded down. Battle values run from 28 to 60: species 50 of 649
// gives 28 + 50 * 32 / 649 = 30. Follower values fit a start of 70 and a span of 22: species 50 of
// 493 gives 70 + 50 * 22 / 493 = 72, and the last gives 92. A total of 0 has to yield the start
// value 28 instead of dividing by zero. The species number is padded to three digits but not cut,
// so 4 prints as 004 and 1000 stays 1000.
INSTANTIATE_TEST_SUITE_P(
    Events, BakeProgressEventTest,
    ::testing::Values(
        EventCase{"slot1_started", slot1_started_event(),
                  {RomSlotId::Slot1Tovasi, "校验tovasi卡带并烘焙velmora黄金动线双层瓦片/NPC/道具图集", 0, 1, 4}},
        EventCase{"slot1_done", slot1_done_event(),
                  {RomSlotId::Slot1Tovasi, "velmora 2D 地图瓦片与 NPC/道具烘焙完成", 1, 1, 16}},
        EventCase{"slot2_started", slot2_started_event(),
                  {RomSlotId::Slot2Quessen, "校验quessen卡带并预烘焙dresk基础图块集", 0, 1, 20}},
        EventCase{"slot2_done", slot2_done_event(), {RomSlotId::Slot2Quessen, "quessen主图块集预烘焙完成", 1, 1, 28}},
        EventCase{"battle_50", battle_species_event(50, 649),
                  {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#050/649)", 50, 649, 30}},
        EventCase{"battle_last", battle_species_event(649, 649),
                  {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#649/649)", 649, 649, 60}},
        EventCase{"battle_few", battle_species_event(4, 4),
                  {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#004/4)", 4, 4, 60}},
        EventCase{"battle_none", battle_species_event(0, 0),
                  {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#000/0)", 0, 0, 28}},
        EventCase{"battle_wide", battle_species_event(1000, 1000),
                  {RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#1000/1000)", 1000, 1000, 60}},
        EventCase{"cries", cries_started_event(649),
                  {RomSlotId::Slot3DurnSellor, "正在流式解码durn_sellor SDAT varnok叫声音频 (.wav)", 0, 649, 62}},
        EventCase{"follower_50", follower_species_event(50, 493),
                  {RomSlotId::Slot4MerrowTallis, "正在流式烘焙merrow_tallis 4 方向跟随图 (#050/493)", 50, 493, 72}},
        EventCase{"follower_last", follower_species_event(493, 493),
                  {RomSlotId::Slot4MerrowTallis, "正在流式烘焙merrow_tallis 4 方向跟随图 (#493/493)", 493, 493, 92}},
        EventCase{"slot5_started", slot5_started_event(),
                  {RomSlotId::Slot5Ossery, "校验ossery卡带并登记thalvi预留资源锁", 0, 1, 95}},
        EventCase{"done", bake_done_event(),
                  {RomSlotId::Slot5Ossery, "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定", 1, 1, 100}}),
    [](const auto& info) { return std::string(info.param.label); });

// The last species reports even when it is no multiple of 50, as 649 and 4 show, so a loop with at
// least one species ends at its full percentage.
TEST(BakeProgressTest, SpeciesLoopsReportEveryFiftiethAndTheLast) {
    EXPECT_TRUE(is_progress_species(50, 649));
    EXPECT_TRUE(is_progress_species(649, 649));
    EXPECT_FALSE(is_progress_species(51, 649));
    EXPECT_TRUE(is_progress_species(4, 4));
}

}  // namespace
}  // namespace varnok
