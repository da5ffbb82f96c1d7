/*
 * Compares the text produced by the record serializers with literals written out here, so a change
 * to field order, spacing, escaping or null handling shows up as a failing test. Shared fixtures
 * from the pipeline test support supply the records. Each serializer result goes through text_of
 * and is then matched whole or by chosen fragments. Compact and indented output are checked
 * separately, and some tests compare two serializers with each other instead of with a literal.
 * The fixture values and the literals must be changed together.
 */
#include <string>

#include <gtest/gtest.h>

#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

using pipeline_test::sample_manifest;
using pipeline_test::sample_record;
using pipeline_test::text_of;

// Forty characters is the length of a SHA-1 digest in hex. The expected texts use the run of a's
// for slot 1 and the run of d's for slot 4, so both must equal the digests that sample_record
// gives those slots.
const std::string kA40(40, 'a');
const std::string kD40(40, 'd');

// The whole string is compared, so moving a key, renaming it or quoting a number fails here. A
// revision of 0 is still written, not left out. The byte length 16777216 is 16 * 1024 * 1024.
TEST(RecordJsonWriteTest, VerifiedRecordCompactKeepsFieldOrder) {
    EXPECT_EQ(text_of(serialize_verified_record(sample_record(RomSlotId::Slot1Tovasi))),
              "{\"slotId\":\"slot1_tovasi\",\"gameCode\":\"VKTE\",\"revision\":0,\"byteLength\":16777216,"
              "\"sha1Hex\":\"" + kA40 + "\",\"tier\":\"verified_exact\",\"anchorFingerprint\":\"0123456789abcdef\"}");
}

// Both sides are computed, so this only proves that the two routes agree. The exact text of a
// record is pinned by the literal in the test above, and calling dump() without an indent is what
// gives the form without line breaks.
TEST(RecordJsonWriteTest, ResponseJsonIsTheCompactForm) {
    const auto manifest = sample_manifest();
    EXPECT_EQ(manifest_to_response_json(manifest).dump(), text_of(serialize_manifest(manifest)));
    const auto record = sample_record(RomSlotId::Slot4MerrowTallis);
    EXPECT_EQ(verified_record_to_response_json(record).dump(), text_of(serialize_verified_record(record)));
}

// Only slots 1 and 4 are filled, which lets the indented and compact tests check the order of two
// entries and also that slots absent from the map leave no trace in the text.
CacheLockManifest two_slot_manifest() {
    CacheLockManifest manifest;
    manifest.extractorVersion = 1;
    manifest.ready = true;
    // Inserted out of order: the map writes in slot order.
    manifest.slots.emplace(RomSlotId::Slot4MerrowTallis, sample_record(RomSlotId::Slot4MerrowTallis));
    manifest.slots.emplace(RomSlotId::Slot1Tovasi, sample_record(RomSlotId::Slot1Tovasi));
    manifest.assetCounts = pipeline_test::sample_counts();
    manifest.samplePreviewAssets = pipeline_test::sample_preview_assets();
    return manifest;
}

// Each nesting level adds two spaces, so a field of a slot record, three levels deep, starts after
// six. There is one space after each colon, and the text ends at the closing brace with no newline
// after it. The key of a slot entry repeats the slotId inside it.
TEST(RecordJsonWriteTest, IndentedManifestMatchesTheFileFormByteForByte) {
    const std::string expected =
        "{\n"
        "  \"extractorVersion\": 1,\n"
        "  \"ready\": true,\n"
        "  \"slots\": {\n"
        "    \"slot1_tovasi\": {\n"
        "      \"slotId\": \"slot1_tovasi\",\n"
        "      \"gameCode\": \"VKTE\",\n"
        "      \"revision\": 0,\n"
        "      \"byteLength\": 16777216,\n"
        "      \"sha1Hex\": \"" + kA40 + "\",\n"
        "      \"tier\": \"verified_exact\",\n"
        "      \"anchorFingerprint\": \"0123456789abcdef\"\n"
        "    },\n"
        "    \"slot4_merrow_tallis\": {\n"
        "      \"slotId\": \"slot4_merrow_tallis\",\n"
        "      \"gameCode\": \"ZMWE\",\n"
        "      \"revision\": 3,\n"
        "      \"byteLength\": 134217728,\n"
        "      \"sha1Hex\": \"" + kD40 + "\",\n"
        "      \"tier\": \"verified_compatible\",\n"
        "      \"anchorFingerprint\": \"mrtl_btx0_846\"\n"
        "    }\n"
        "  },\n"
        "  \"assetCounts\": {\n"
        "    \"velmoraTilesets\": 10,\n"
        "    \"velmoraOverworldSprites\": 11,\n"
        "    \"velmoraItemIcons\": 11,\n"
        "    \"dreskTilesets\": 1,\n"
        "    \"battleSpritesSpecies\": 649,\n"
        "    \"followerSpritesSpecies\": 493,\n"
        "    \"criesWavCount\": 649,\n"
        "    \"thalviReserveIcons\": 3\n"
        "  },\n"
        "  \"samplePreviewAssets\": {\n"
        "    \"velmoraGeneralBottomUrl\": \"local-asset://localhost/maps/velmora/general__corvin_town_bottom.webp\",\n"
        "    \"velmoraGeneralTopUrl\": \"local-asset://localhost/maps/velmora/general__corvin_town_top.webp\",\n"
        "    \"playerKeshOverworldUrl\": \"local-asset://localhost/sprites/overworld/velmora/player_kesh.webp\",\n"
        "    \"varnSphereIconUrl\": \"local-asset://localhost/icons/items/varn_sphere.webp\",\n"
        "    \"zibbetBattleFrontUrl\": \"local-asset://localhost/sprites/battle/25_front.webp\",\n"
        "    \"zibbetBattleShinyUrl\": \"local-asset://localhost/sprites/battle/25_front_shiny.webp\",\n"
        "    \"zibbetFollowerNormalUrl\": \"local-asset://localhost/sprites/follower/25_normal.webp\",\n"
        "    \"zibbetFollowerShinyUrl\": \"local-asset://localhost/sprites/follower/25_shiny.webp\",\n"
        "    \"zibbetCryWavUrl\": \"local-asset://localhost/audio/cries/25.wav\"\n"
        "  }\n"
        "}";
    EXPECT_EQ(text_of(serialize_manifest_indented(two_slot_manifest())), expected);
}

// An empty map stays on one line as a pair of braces, not as an opening and a closing brace on
// separate lines. The searched text includes the newline and two spaces before the key and the
// comma after it, so it also pins the depth and the member that follows.
TEST(RecordJsonWriteTest, IndentedEmptySlotMapIsWrittenAsBraces) {
    auto manifest = two_slot_manifest();
    // Clearing only the slots keeps the counts and preview assets, so the empty object is still
    // followed by another member.
    manifest.slots.clear();
    const auto text = text_of(serialize_manifest_indented(manifest));
    EXPECT_NE(text.find("\n  \"slots\": {},\n"), std::string::npos) << text;
}

// The eight counts are all different, so two swapped fields would show. The braces fill them in
// declaration order: the first value, 1, must come out as velmoraTilesets and the last, 8, as
// thalviReserveIcons.
TEST(RecordJsonWriteTest, IndentedSmallRecordsUseTheSameRules) {
    EXPECT_EQ(text_of(serialize_asset_counts_indented(CacheAssetCounts{1, 2, 3, 4, 5, 6, 7, 8})),
              "{\n  \"velmoraTilesets\": 1,\n  \"velmoraOverworldSprites\": 2,\n  \"velmoraItemIcons\": 3,\n"
              "  \"dreskTilesets\": 4,\n  \"battleSpritesSpecies\": 5,\n  \"followerSpritesSpecies\": 6,\n"
              "  \"criesWavCount\": 7,\n  \"thalviReserveIcons\": 8\n}");
    // Just the start and the end are matched here. The ending shows that the last field has no
    // comma and that the closing brace stands at column zero when the record is the outermost
    // object.
    const auto record_text = text_of(serialize_verified_record_indented(sample_record(RomSlotId::Slot5Ossery)));
    EXPECT_TRUE(record_text.starts_with("{\n  \"slotId\": \"slot5_ossery\",\n  \"gameCode\": \"YSRE\",\n"));
    EXPECT_TRUE(record_text.ends_with("\n  \"anchorFingerprint\": \"oq_icons_10\"\n}"));
    const auto assets_text = text_of(serialize_sample_preview_assets_indented(pipeline_test::sample_preview_assets()));
    EXPECT_TRUE(assets_text.starts_with("{\n  \"velmoraGeneralBottomUrl\": \"local-asset://"));
}

// The search for blanks covers string values as well as layout, so it holds only while the fixture
// texts contain no space, tab or line break.
TEST(RecordJsonWriteTest, CompactManifestHasNoBlanksAndSlotsInOrder) {
    const auto text = text_of(serialize_manifest(two_slot_manifest()));
    EXPECT_TRUE(text.starts_with("{\"extractorVersion\":1,\"ready\":true,\"slots\":{\"slot1_tovasi\":{\"slotId\":"));
    // The pattern ends in a colon and a brace, so it finds the map key and not the slotId value
    // with the same text. A smaller offset means the slot is written earlier.
    EXPECT_LT(text.find("\"slot1_tovasi\":{"), text.find("\"slot4_merrow_tallis\":{"));
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos);
    EXPECT_EQ(text_of(serialize_asset_counts(CacheAssetCounts{1, 2, 3, 4, 5, 6, 7, 8})),
              "{\"velmoraTilesets\":1,\"velmoraOverworldSprites\":2,\"velmoraItemIcons\":3,\"dreskTilesets\":4,"
              "\"battleSpritesSpecies\":5,\"followerSpritesSpecies\":6,\"criesWavCount\":7,\"thalviReserveIcons\":8}");
}

TEST(RecordJsonWriteTest, BakeProgressKeepsItsPhaseTextAsUtf8) {
    const RomBakeProgress progress{RomSlotId::Slot3DurnSellor, "正在流式烘焙durn_sellor战斗精灵 (#050/649)", 50, 649,
                                   30};
    EXPECT_EQ(text_of(serialize_bake_progress(progress)),
              "{\"slotId\":\"slot3_durn_sellor\",\"phase\":\"正在流式烘焙durn_sellor战斗精灵 (#050/649)\","
              "\"completedUnits\":50,\"totalUnits\":649,\"overallPercent\":30}");
}

// JSON keys are strings, and sorting them as text would put 10 and 100 before 9. The species are
// inserted as 10, 9, 100, 1 and must be written as 1, 9, 10, 100. The quotes and colon in each
// pattern keep "1" from matching inside "10".
TEST(RecordJsonWriteTest, OamMetadataListsSpeciesInNumericOrder) {
    BattleSpriteMetadata metadata;
    for (const std::uint16_t species : {10, 9, 100, 1}) {
        BattleSpriteMeta meta;
        meta.speciesId = species;
        metadata.emplace(species, meta);
    }
    const auto text = text_of(serialize_oam_metadata(metadata));
    EXPECT_LT(text.find("\"1\":"), text.find("\"9\":"));
    EXPECT_LT(text.find("\"9\":"), text.find("\"10\":"));
    EXPECT_LT(text.find("\"10\":"), text.find("\"100\":"));
    EXPECT_EQ(text_of(serialize_oam_metadata({})), "{}");
}

// A missing primary cell is written as null and empty sequence lists as [], so every species has
// the same set of keys. The second species sets nothing but its id and therefore also shows the
// default values.
TEST(RecordJsonWriteTest, OamMetadataWritesCellsSequencesAndAbsentCellAsNull) {
    BattleSpriteMeta with_cell;
    with_cell.speciesId = 25;
    with_cell.hasFemaleVariant = true;
    with_cell.frontCellCount = 3;
    with_cell.backCellCount = 0;
    with_cell.frontSequences = {{0, 4}, {1, 65535}};
    // The part values sit near the ends of their ranges: -1 and -128 must keep their sign, and 255
    // must not turn negative. The two parts have opposite flips, so exchanging hFlip and vFlip
    // would be noticed.
    with_cell.frontPrimaryCell = OamCell{0, {{-1, -128, 32, 16, 1023, true, false}, {255, 127, 8, 8, 0, false, true}}};
    BattleSpriteMeta without_cell;
    without_cell.speciesId = 26;
    EXPECT_EQ(text_of(serialize_oam_metadata({{25, with_cell}, {26, without_cell}})),
              "{\"25\":{\"speciesId\":25,\"hasFemaleVariant\":true,\"frontCellCount\":3,\"backCellCount\":0,"
              "\"frontSequences\":[{\"sequenceIndex\":0,\"frameCount\":4},{\"sequenceIndex\":1,\"frameCount\":65535}],"
              "\"backSequences\":[],\"frontPrimaryCell\":{\"cellIndex\":0,\"parts\":["
              "{\"x\":-1,\"y\":-128,\"width\":32,\"height\":16,\"tileOffset\":1023,\"hFlip\":true,\"vFlip\":false},"
              "{\"x\":255,\"y\":127,\"width\":8,\"height\":8,\"tileOffset\":0,\"hFlip\":false,\"vFlip\":true}]}},"
              "\"26\":{\"speciesId\":26,\"hasFemaleVariant\":false,\"frontCellCount\":0,\"backCellCount\":0,"
              "\"frontSequences\":[],\"backSequences\":[],\"frontPrimaryCell\":null}}");
}

// The key existingLock stays in the text when there is no lock, with null as its value.
TEST(RecordJsonWriteTest, CacheStateWithoutLockWritesNull) {
    EXPECT_EQ(text_of(serialize_rom_cache_state({1, "/home/u/.local/share/game-varnok/rom-cache/v1", std::nullopt})),
              "{\"cacheProtocolVersion\":1,\"cacheRootDir\":\"/home/u/.local/share/game-varnok/rom-cache/v1\","
              "\"existingLock\":null}");
}

// The manifest is nested as an object, not as a quoted string, and its text is identical to what
// serialize_manifest gives on its own.
TEST(RecordJsonWriteTest, CacheStateEmbedsTheCompactManifest) {
    const auto manifest = sample_manifest();
    EXPECT_EQ(text_of(serialize_rom_cache_state({1, "/r", manifest})),
              "{\"cacheProtocolVersion\":1,\"cacheRootDir\":\"/r\",\"existingLock\":" +
                  text_of(serialize_manifest(manifest)) + "}");
}

// The root_dir text goes into the serializer, and written is what must stand between the quotes in
// the JSON. The name becomes part of the test's name.
struct TextCase {
    std::string name;
    std::string root_dir;
    std::string written;
};

// GoogleTest finds this overload by argument type and prints the short name in place of the raw
// members.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CacheRootTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CacheRootTextTest, TextsUseStandardEscapesAndUtf8) {
    const auto text = text_of(serialize_rom_cache_state({1, GetParam().root_dir, std::nullopt}));
    EXPECT_EQ(text, "{\"cacheProtocolVersion\":1,\"cacheRootDir\":\"" + GetParam().written + "\",\"existingLock\":null}");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CacheRootTextTest,
    ::testing::Values(TextCase{"WindowsBackslashesDoubled", "C:\\Users\\kesh\\AppData", "C:\\\\Users\\\\kesh\\\\AppData"},
                      TextCase{"QuoteEscaped", "a\"b", "a\\\"b"},
                      TextCase{"ControlCharactersEscaped", std::string("a\tb\n\x01", 5), "a\\tb\\n\\u0001"},
                      TextCase{"NonAsciiAsUtf8", "/home/伊娃/数据", "/home/伊娃/数据"},
                      TextCase{"InvalidTextBecomesReplacementCharacter", "/home/\xff/x", "/home/\xef\xbf\xbd/x"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
