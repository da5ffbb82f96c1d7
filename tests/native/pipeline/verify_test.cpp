/*
 * Builds GBA and NDS images, runs them through slot verification and compares the resulting
 * record, or the exact error, with what is expected. The header is checked first for size, valid
 * game code and slot prefix, and only then are the contents examined: archives for the NDS slots,
 * the tileset table for the GBA slots. The image helpers give a valid image by default, and each
 * case changes one or two things in it. Expected digests come straight from OpenSSL and expected
 * GBA anchors from the scanner. Later tests cover how the GBA image is read and its size limits.
 */
#include "pipeline/verify.hpp"

#include <openssl/sha.h>

#include <fstream>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "containers/gba/tileset_table.hpp"
#include "containers/nds/nitro_fs.hpp"
#include "fixtures/gba_image_writer.hpp"
#include "fixtures/lz_encoder.hpp"
#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "pipeline/pipeline_test_support.hpp"

namespace varnok {
namespace {

using fixtures::NdsFile;
using fixtures::NdsImageSpec;

constexpr std::string_view kBattleArchive = "/a/0/0/4";
constexpr std::string_view kFollowerArchive = "/a/0/8/1";
// Slot 5 accepts its icon archive under either of these two paths. The first one wins when both
// are present, and it is the one named in the error when neither is.
constexpr std::string_view kIconArchive = "/varntool/icongra/oy_varn_icon.narc";
constexpr std::string_view kIconFallback = "/varntool/icongra/varn_icon.narc";

// The bytes after the magic are a fixed filler. The magic must fit into length, because the copy
// does not check for room.
Bytes with_magic(std::string_view magic, std::size_t length) {
    Bytes out(length, 0x5A);
    std::copy(magic.begin(), magic.end(), out.begin());
    return out;
}

// `count` empty entries, with `at` replaced by `entry`.
Bytes narc_of(std::size_t count, std::size_t at = 0, Bytes entry = {}) {
    // Empty entries are enough wherever only the number of entries matters, as in the slot 5
    // archives.
    std::vector<Bytes> entries(count);
    if (at < count) entries[at] = std::move(entry);
    return fixtures::build_narc(entries);
}

// With its defaults this is an image slot 3 accepts. Entry 20 is where the front sprite of species
// 1 is looked up, and 16 bytes is the shortest sprite that passes. Each parameter breaks one
// check: the entry count, the sprite or the sound archive.
NdsImageSpec battle_image(std::size_t count = 13000, Bytes front = with_magic("RGCN", 16), bool sound = true) {
    NdsImageSpec plan{"XDNE", 0, {{std::string(kBattleArchive), narc_of(count, 20, std::move(front))}}, 0};
    if (sound) plan.files.push_back({"/sx_sound_data.sdat", with_magic("SDAT", 64)});
    return plan;
}

// Entry 297 is the one slot 4 inspects, so count must be above 297 for first to be stored at all.
// The default of 24 bytes is the shortest entry that passes; 23 bytes are refused.
NdsImageSpec follower_image(std::size_t count = 846, Bytes first = with_magic("BTX0", 24)) {
    return {"ZMWE", 0, {{std::string(kFollowerArchive), narc_of(count, 297, std::move(first))}}, 0};
}

// The caller passes the archives, so a case can choose the path, the entry count or both archives
// at once. Their entries may be empty, since slot 5 is accepted on the count alone.
NdsImageSpec icon_image(std::vector<NdsFile> archives, bool sound = true) {
    NdsImageSpec plan{"YSRE", 0, std::move(archives), 0};
    if (sound) plan.files.push_back({"/data/sound/oy_sound_data.sdat", with_magic("SDAT", 64)});
    return plan;
}

// Takes the plan by value and changes only the game code, so one image helper can serve the
// different prefixes of a slot.
NdsImageSpec with_code(NdsImageSpec plan, std::string code) {
    plan.game_code = std::move(code);
    return plan;
}

// Leaving out config means strict checks, as that is the default of PipelineConfig. The file is
// owned here and only lent to verify_rom_slot for the call.
RomResult<VerifiedSlotRecord> verify_bytes(RomSlotId slot, Bytes image, const PipelineConfig& config = {}) {
    auto file = memory_rom_file(std::move(image));
    return verify_rom_slot(slot, *file, config);
}

// Takes the slot name from the slot table, so cases spell out only the reason text, which must
// match word for word.
RomExtractorError hack(RomSlotId slot, std::string reason) {
    return RomExtractorError::hack_rom_graphics_tampered(std::string(slot_name(slot)), std::move(reason));
}

// Hashes the whole buffer in one call. Each of the 20 bytes becomes two lowercase digits with a
// leading zero where needed, so 0x0A gives 0a and the text is always 40 characters long.
std::string independent_sha1(ByteView bytes) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(bytes.data(), bytes.size(), digest);
    std::string out;
    for (const unsigned char b : digest) out += fmt::format("{:02x}", b);
    return out;
}

// ---- Header checks: size, game code, prefix. ----

Bytes raw_image(std::size_t length, std::size_t code_at, std::string_view code) {
    // Everything except the code is zero, so such an image can get through the header checks but
    // has no contents. The code must end within length: for 0xBC bytes with the code at 0xAC, it
    // ends at 0xB0.
    Bytes image(length, 0);
    std::copy(code.begin(), code.end(), image.begin() + static_cast<std::ptrdiff_t>(code_at));
    return image;
}

// The image is a function, so its bytes are built when the case runs and not when the parameter
// list is set up.
struct HeaderCase {
    std::string name;
    RomSlotId slot;
    std::function<Bytes()> image;
    RomExtractorError expected;
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class VerifyHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Equality with the expected error also proves the order of the checks, since most of these images
// would fail the content check with a different error.
TEST_P(VerifyHeaderTest, RefusesBeforeTheContentCheck) {
    const auto& c = GetParam();
    const auto result = verify_bytes(c.slot, c.image());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.expected);
}

// A complete slot 1 image whose game code is VKTE. Offered to slot 2, it must be refused for its
// prefix although nothing else is wrong with it.
Bytes gba_slot1() { return fixtures::build_gba_image(fixtures::default_gba_image_spec(GbaLayout::Slot1)).bytes; }

// The code is judged as text before its prefix is compared: VK.E is an invalid code, while xdnE is
// valid but belongs to no slot 3 prefix. When a slot has two prefixes, the error joins them with a
// slash. A code stored at 0x0C leaves zeros at 0xAC, so a GBA slot sees an invalid code.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyHeaderTest,
    ::testing::Values(
        HeaderCase{"Empty", RomSlotId::Slot3DurnSellor, [] { return Bytes{}; }, RomExtractorError::stream_too_small(0)},
        HeaderCase{"Of511Bytes", RomSlotId::Slot3DurnSellor, [] { return raw_image(511, 0x0C, "XDNE"); },
                   RomExtractorError::stream_too_small(511)},
        HeaderCase{"GbaOf511Bytes", RomSlotId::Slot1Tovasi, [] { return raw_image(511, 0xAC, "VKTE"); },
                   RomExtractorError::stream_too_small(511)},
        HeaderCase{"CodeWithSpace", RomSlotId::Slot3DurnSellor, [] { return raw_image(512, 0x0C, "XD E"); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"CodeWithHyphen", RomSlotId::Slot4MerrowTallis, [] { return raw_image(512, 0x0C, "ZMW-"); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"CodeAbove0x7F", RomSlotId::Slot5Ossery, [] { return raw_image(512, 0x0C, "YSR\xC3"); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"CodeOfZeros", RomSlotId::Slot5Ossery, [] { return Bytes(4096, 0); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"CodeCheckedBeforePrefix", RomSlotId::Slot2Quessen, [] { return raw_image(512, 0xAC, "VK.E"); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"GbaCodeIsReadAt0xAC", RomSlotId::Slot1Tovasi, [] { return raw_image(512, 0x0C, "VKTE"); },
                   RomExtractorError::invalid_game_code()},
        HeaderCase{"Slot1ImageInSlot2", RomSlotId::Slot2Quessen, gba_slot1,
                   RomExtractorError::wrong_slot_game_code("slot2_quessen", "VKQ", "VKTE")},
        HeaderCase{"PrefixIsCaseSensitive", RomSlotId::Slot3DurnSellor, [] { return raw_image(512, 0x0C, "xdnE"); },
                   RomExtractorError::wrong_slot_game_code("slot3_durn_sellor", "XDN/XDS", "xdnE")},
        HeaderCase{"Slot4PrefixesJoined", RomSlotId::Slot4MerrowTallis,
                   [] { return fixtures::build_nds_image(battle_image()); },
                   RomExtractorError::wrong_slot_game_code("slot4_merrow_tallis", "ZMW/ZMT", "XDNE")},
        HeaderCase{"NdsImageInGbaSlot", RomSlotId::Slot1Tovasi, [] { return raw_image(512, 0xAC, "YSRE"); },
                   RomExtractorError::wrong_slot_game_code("slot1_tovasi", "VKT", "YSRE")},
        HeaderCase{"RevisionReadFailsPastTheEnd", RomSlotId::Slot1Tovasi, [] { return raw_image(0xBC, 0xAC, "VKTE"); },
                   RomExtractorError::stream_too_small(0xBC)}),
    [](const auto& info) { return info.param.name; });

// The lower size limit is inclusive: 511 bytes are refused in the cases above, and 512 get as far
// as the file system reader.
TEST(VerifyTest, FileOf512BytesPassesTheSizeCheck) {
    const auto image = raw_image(512, 0x0C, "XDNE");
    const auto result = verify_bytes(RomSlotId::Slot3DurnSellor, image);
    ASSERT_FALSE(result);
    // Only the content check refuses it: the file system reader's own error comes through.
    auto file = memory_rom_file(image);
    EXPECT_EQ(result.error(), read_nitro_fs(*file).error());
}

// ---- The record. ----

TEST(VerifyTest, RecordCarriesHeaderLengthDigestTierAndFingerprint) {
    // This test goes through a real file and open_rom_file, where the others use a file held in
    // memory.
    pipeline_test::TempDir dir;
    // Checks two things at once: the second prefix of slot 3 is accepted, and an underscore is a
    // valid character in a game code.
    auto plan = with_code(battle_image(), "XDS_");
    plan.files.push_back({"/padding.bin", Bytes(200'000, 0x33)});  // more than three 64 KiB chunks
    plan.revision = 0x7F;
    const Bytes image = fixtures::build_nds_image(plan);
    const auto path = dir.path() / "durn.nds";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened for reading below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    auto file = open_rom_file(path);
    ASSERT_TRUE(file);

    const auto record = verify_rom_slot(RomSlotId::Slot3DurnSellor, **file, PipelineConfig{});
    ASSERT_TRUE(record) << rom_error_display(record.error());
    // The record is compared as a whole. The tier is only compatible because the digest of this
    // built image is not among the known digests of slot 3.
    EXPECT_EQ(*record, (VerifiedSlotRecord{RomSlotId::Slot3DurnSellor, "XDS_", 0x7F, image.size(), independent_sha1(image),
                                           VerificationTier::VerifiedCompatible, "dz_narc_13000"}));
}

TEST(VerifyTest, EveryNdsSlotVerifiesItsOwnImage) {
    struct Expected {
        RomSlotId slot;
        NdsImageSpec plan;
        std::string fingerprint;
    };
    // Each fingerprint is a fixed text followed by the archive's entry count, so 13000 entries
    // give dz_narc_13000 and 10 entries give oq_icons_10. Slot 4 runs here with its second prefix,
    // ZMT.
    const std::vector<Expected> cases{
        {RomSlotId::Slot3DurnSellor, battle_image(), "dz_narc_13000"},
        {RomSlotId::Slot4MerrowTallis, with_code(follower_image(), "ZMTJ"), "mrtl_btx0_846"},
        {RomSlotId::Slot5Ossery, icon_image({{std::string(kIconArchive), narc_of(10)}}), "oq_icons_10"},
    };
    for (const auto& c : cases) {
        const Bytes image = fixtures::build_nds_image(c.plan);
        const auto record = verify_bytes(c.slot, image);
        // A failed ASSERT leaves the test, so the slots after it are not tried; the message
        // therefore names the slot that failed.
        ASSERT_TRUE(record) << slot_name(c.slot) << ": " << rom_error_display(record.error());
        EXPECT_EQ(record->slotId, c.slot);
        EXPECT_EQ(record->gameCode, c.plan.game_code);
        EXPECT_EQ(record->byteLength, image.size());
        EXPECT_EQ(record->sha1Hex, independent_sha1(image));
        EXPECT_EQ(record->tier, VerificationTier::VerifiedCompatible);
        EXPECT_EQ(record->anchorFingerprint, c.fingerprint);
    }
}

// ---- NDS content checks. ----

struct ContentCase {
    std::string name;
    RomSlotId slot;
    std::function<NdsImageSpec()> plan;
    // Holds either the expected fingerprint or the expected error, so accepted and refused images
    // share one table and one comparison.
    RomResult<std::string> fingerprint;
    // Cases that leave this out run with the default configuration, which is strict.
    PipelineConfig config = {};
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class NdsContentCheckTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(NdsContentCheckTest, GivesTheFingerprintOrTheReason) {
    const auto& c = GetParam();
    const auto result = verify_bytes(c.slot, fixtures::build_nds_image(c.plan()), c.config);
    // Reduces the full record to its fingerprint and keeps an error as it is, which gives both
    // sides of the comparison the same type.
    const RomResult<std::string> fingerprint =
        result ? RomResult<std::string>(result->anchorFingerprint) : fail(result.error());
    EXPECT_EQ(fingerprint, c.fingerprint);
}

constexpr auto kSlot3 = RomSlotId::Slot3DurnSellor;
constexpr auto kSlot4 = RomSlotId::Slot4MerrowTallis;
constexpr auto kSlot5 = RomSlotId::Slot5Ossery;

// Changes nothing but strict_checks. In the cases below this drops the need for the slot 5 sound
// archive, but slot 3 still demands its own. For the GBA slots it lets an image with an unknown
// anchor through.
PipelineConfig lenient() {
    PipelineConfig config;
    config.strict_checks = false;
    return config;
}
// The species count sets the smallest archive slot 3 accepts. Both thresholds in the table equal
// 20 * (species + 1): 10 species need 220 entries, and the default 649 need 13000.
PipelineConfig battle_species(std::uint16_t count) {
    PipelineConfig config;
    config.battle_species = count;
    return config;
}
// The species count also moves the slot 4 threshold, but not beyond 846: 100 species need 397
// entries, while the default 493 and a count of 600 both need 846.
PipelineConfig follower_species(std::uint16_t count) {
    PipelineConfig config;
    config.follower_species = count;
    return config;
}

// A string_view does not turn into a std::string by itself, so the case table takes the two icon
// paths through these helpers.
std::string icon_oy() { return std::string(kIconArchive); }
std::string icon_plain() { return std::string(kIconFallback); }

// Slot 3 unpacks LZ10 and LZ11 before it looks for the magic, and the 16-byte minimum applies to
// the unpacked data, so a compressed sprite of 15 bytes is refused. Slot 4 reads its entry as
// stored and refuses a compressed one. For slots 3 and 5 a low entry count is reported before a
// missing sound archive. Slot 5 does not turn to the second path when the first archive exists but
// is too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, NdsContentCheckTest,
    ::testing::Values(
        // Slot 3: battle-sprite archive, species 1's front sprite, sound archive.
        ContentCase{"Slot3Exactly13000", kSlot3, [] { return battle_image(); }, "dz_narc_13000"},
        ContentCase{"Slot3MoreEntries", kSlot3, [] { return battle_image(13105); }, "dz_narc_13105"},
        ContentCase{"Slot3Of12999", kSlot3, [] { return battle_image(12999); },
                    fail(hack(kSlot3, "/a/0/0/4 entry count 12999 below required threshold 13000"))},
        ContentCase{"Slot3CountBeforeSound", kSlot3, [] { return battle_image(12999, with_magic("RGCN", 16), false); },
                    fail(hack(kSlot3, "/a/0/0/4 entry count 12999 below required threshold 13000"))},
        ContentCase{"Slot3ThresholdFollowsSpeciesCount", kSlot3, [] { return battle_image(219); },
                    fail(hack(kSlot3, "/a/0/0/4 entry count 219 below required threshold 220")), battle_species(10)},
        ContentCase{"Slot3SmallSpeciesCount", kSlot3, [] { return battle_image(220); }, "dz_narc_220",
                    battle_species(10)},
        ContentCase{"Slot3Lz10Front", kSlot3,
                    [] { return battle_image(13000, fixtures::lz10_compress(with_magic("RGCN", 96))); }, "dz_narc_13000"},
        ContentCase{"Slot3Lz11Front", kSlot3,
                    [] { return battle_image(13000, fixtures::lz11_compress(with_magic("RGCN", 96))); }, "dz_narc_13000"},
        ContentCase{"Slot3FrontOf15Bytes", kSlot3, [] { return battle_image(13000, with_magic("RGCN", 15)); },
                    fail(hack(kSlot3, "species #001 sprite entry does not unpack to RGCN (NCGR)"))},
        ContentCase{"Slot3FrontOtherMagic", kSlot3, [] { return battle_image(13000, with_magic("RLCN", 64)); },
                    fail(hack(kSlot3, "species #001 sprite entry does not unpack to RGCN (NCGR)"))},
        ContentCase{"Slot3FrontEmpty", kSlot3, [] { return battle_image(13000, {}); },
                    fail(hack(kSlot3, "species #001 sprite entry does not unpack to RGCN (NCGR)"))},
        ContentCase{"Slot3FrontUnpacksShort", kSlot3,
                    [] { return battle_image(13000, fixtures::lz10_compress(with_magic("RGCN", 15))); },
                    fail(hack(kSlot3, "species #001 sprite entry does not unpack to RGCN (NCGR)"))},
        ContentCase{"Slot3MissingArchive", kSlot3, [] { return NdsImageSpec{"XDNE", 0, {{"/sx_sound_data.sdat", {1}}}, 0}; },
                    fail(hack(kSlot3, "missing /a/0/0/4 battle sprite NARC in NitroFS"))},
        ContentCase{"Slot3PathsAreCaseSensitive", kSlot3,
                    [] {
                        // The archive is the first file in the plan, ahead of the sound archive,
                        // so index 0 is the one renamed. Only the case of one letter differs, and
                        // the archive then counts as missing.
                        auto plan = battle_image();
                        plan.files[0].path = "/A/0/0/4";
                        return plan;
                    },
                    fail(hack(kSlot3, "missing /a/0/0/4 battle sprite NARC in NitroFS"))},
        ContentCase{"Slot3MissingSound", kSlot3, [] { return battle_image(13000, with_magic("RGCN", 16), false); },
                    fail(hack(kSlot3, "missing /sx_sound_data.sdat sound archive in NitroFS"))},
        ContentCase{"Slot3SoundRequiredWhenLenient", kSlot3,
                    [] { return battle_image(13000, with_magic("RGCN", 16), false); },
                    fail(hack(kSlot3, "missing /sx_sound_data.sdat sound archive in NitroFS")), lenient()},
        // Slot 4: follower archive, entry 297 as stored.
        ContentCase{"Slot4Exactly846", kSlot4, [] { return follower_image(); }, "mrtl_btx0_846"},
        ContentCase{"Slot4Of845", kSlot4, [] { return follower_image(845); },
                    fail(hack(kSlot4, "/a/0/8/1 entry count 845 below required threshold 846"))},
        ContentCase{"Slot4Threshold397For100Species", kSlot4, [] { return follower_image(397); }, "mrtl_btx0_397",
                    follower_species(100)},
        ContentCase{"Slot4Of396For100Species", kSlot4, [] { return follower_image(396); },
                    fail(hack(kSlot4, "/a/0/8/1 entry count 396 below required threshold 397")), follower_species(100)},
        ContentCase{"Slot4ThresholdCapsAt846", kSlot4, [] { return follower_image(845); },
                    fail(hack(kSlot4, "/a/0/8/1 entry count 845 below required threshold 846")),
                    follower_species(600)},
        ContentCase{"Slot4CompressedEntryIsReadAsStored", kSlot4,
                    [] { return follower_image(846, fixtures::lz10_compress(with_magic("BTX0", 96))); },
                    fail(hack(kSlot4, "follower entry [297] does not start with BTX0 magic"))},
        ContentCase{"Slot4EntryOf23Bytes", kSlot4, [] { return follower_image(846, with_magic("BTX0", 23)); },
                    fail(hack(kSlot4, "follower entry [297] does not start with BTX0 magic"))},
        ContentCase{"Slot4MissingArchive", kSlot4, [] { return NdsImageSpec{"ZMWE", 0, {{"/a/0/8/2", narc_of(900)}}, 0}; },
                    fail(hack(kSlot4, "missing /a/0/8/1 follower BTX0 NARC in NitroFS"))},
        // Slot 5: icon archive under either name, sound archive only when strict.
        ContentCase{"Slot5Exactly10", kSlot5, [] { return icon_image({{icon_oy(), narc_of(10)}}); }, "oq_icons_10"},
        ContentCase{"Slot5Of9", kSlot5, [] { return icon_image({{icon_oy(), narc_of(9)}}); },
                    fail(hack(kSlot5, "Ossery icon NARC has insufficient entries"))},
        ContentCase{"Slot5FallbackName", kSlot5, [] { return icon_image({{icon_plain(), narc_of(12)}}); },
                    "oq_icons_12"},
        ContentCase{"Slot5PrefersTheOyArchive", kSlot5,
                    [] { return icon_image({{icon_oy(), narc_of(9)}, {icon_plain(), narc_of(10)}}); },
                    fail(hack(kSlot5, "Ossery icon NARC has insufficient entries"))},
        ContentCase{"Slot5MissingArchiveNamesTheOyPath", kSlot5, [] { return icon_image({{"/varntool/other.narc", narc_of(10)}}); },
                    fail(hack(kSlot5, "missing /varntool/icongra/oy_varn_icon.narc in Ossery NitroFS"))},
        ContentCase{"Slot5MissingSoundWhenStrict", kSlot5, [] { return icon_image({{icon_oy(), narc_of(10)}}, false); },
                    fail(hack(kSlot5, "missing /data/sound/oy_sound_data.sdat in Ossery NitroFS"))},
        ContentCase{"Slot5MissingSoundWhenLenient", kSlot5, [] { return icon_image({{icon_oy(), narc_of(10)}}, false); },
                    "oq_icons_10", lenient()},
        ContentCase{"Slot5CountBeforeSound", kSlot5, [] { return icon_image({{icon_oy(), narc_of(9)}}, false); },
                    fail(hack(kSlot5, "Ossery icon NARC has insufficient entries"))}),
    [](const auto& info) { return info.param.name; });

// Data that cannot be read at all is reported with the reader's own error kind and is not turned
// into the tampered-graphics error used for readable but wrong contents. Here 64 zero bytes stand
// where the NARC should be.
TEST(VerifyTest, ReaderErrorsPassThroughUnchanged) {
    const auto not_an_archive =
        verify_bytes(kSlot3, fixtures::build_nds_image({"XDNE", 0, {{std::string(kBattleArchive), Bytes(64, 0)}}, 0}));
    ASSERT_FALSE(not_an_archive);
    EXPECT_EQ(not_an_archive.error().kind(), RomExtractorError::Kind::CorruptContainer);
    EXPECT_EQ(not_an_archive.error().container().container, "NARC");

    // An LZ10 header announcing 255 bytes with no data behind it.
    const auto broken_stream = verify_bytes(kSlot3, fixtures::build_nds_image(battle_image(13000, {0x10, 0xFF, 0, 0, 0})));
    ASSERT_FALSE(broken_stream);
    EXPECT_EQ(broken_stream.error().kind(), RomExtractorError::Kind::CorruptCompression);
}

// ---- GBA slots. ----

struct GbaCase {
    // Verification is asked by slot and the tileset scanner by layout, so each case carries the
    // matching pair.
    RomSlotId slot;
    GbaLayout layout;
};

class GbaVerifyTest : public ::testing::TestWithParam<GbaCase> {};

// The expected anchor is taken from a direct scan of the same bytes, so the test does not depend
// on what the fixture's anchor happens to be. It shows that verification hands the scanner's
// result on unchanged.
TEST_P(GbaVerifyTest, LenientCheckReportsTheScannedAnchor) {
    const auto [slot, layout] = GetParam();
    auto plan = fixtures::default_gba_image_spec(layout);
    // A revision other than zero shows that the value in the record was really read from the
    // image.
    plan.revision = 3;
    const Bytes image = fixtures::build_gba_image(plan).bytes;
    // The runs of 43 and 17 are the defaults that verification uses for these slots. The last
    // argument turns the scanner's strict check off, to match the lenient configuration below.
    const auto scanned = locate_tileset_table(image, layout, layout == GbaLayout::Slot1 ? 43 : 17, false);
    ASSERT_TRUE(scanned);

    const auto record = verify_bytes(slot, image, lenient());
    ASSERT_TRUE(record) << rom_error_display(record.error());
    EXPECT_EQ(*record, (VerifiedSlotRecord{slot, plan.game_code, 3, image.size(), independent_sha1(image),
                                           VerificationTier::VerifiedCompatible, scanned->anchor}));
}

TEST_P(GbaVerifyTest, StrictCheckRefusesAForeignAnchorAsTheScannerDoes) {
    const auto [slot, layout] = GetParam();
    auto plan = fixtures::default_gba_image_spec(layout);
    // Exclusive-or with 0xFF flips bits whatever the value was, so the palettes are certain to
    // differ from the fixture's.
    plan.tilesets[0].palettes[0] ^= 0xFF;  // the anchor covers the first tileset's palettes
    const Bytes image = fixtures::build_gba_image(plan).bytes;
    const auto scanned = locate_tileset_table(image, layout, layout == GbaLayout::Slot1 ? 43 : 17, true);
    ASSERT_FALSE(scanned);
    // Confirms the kind first, because the last check of this test reads the details that belong
    // to that kind of error.
    ASSERT_EQ(scanned.error().kind(), RomExtractorError::Kind::HackRomGraphicsTampered);

    // No configuration is passed, so the strict default applies, as in the direct scan above.
    const auto result = verify_bytes(slot, image);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), scanned.error());
    EXPECT_EQ(result.error().tampered().slot_id, slot_name(slot));
}

// Asking for one tileset more than the fixture holds, 44 for slot 1 or 18 for slot 2, must make
// the scan fail with the scanner's own error. Lenient checks are used so that the anchor cannot be
// the cause of the refusal.
TEST_P(GbaVerifyTest, MinimumRunComesFromTheSlotsOwnSetting) {
    const auto [slot, layout] = GetParam();
    const Bytes image = fixtures::build_gba_image(fixtures::default_gba_image_spec(layout)).bytes;
    const std::uint64_t tilesets = layout == GbaLayout::Slot1 ? 43 : 17;
    auto config = lenient();
    (slot == RomSlotId::Slot1Tovasi ? config.slot1_min_tileset_run : config.slot2_min_tileset_run) = tilesets + 1;
    const auto result = verify_bytes(slot, image, config);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), locate_tileset_table(image, layout, tilesets + 1, false).error());

    // The other slot's setting does not matter.
    auto other = lenient();
    (slot == RomSlotId::Slot1Tovasi ? other.slot2_min_tileset_run : other.slot1_min_tileset_run) = 1000;
    // A minimum of 1000 would refuse this image if it were applied, so success proves that the
    // setting of the other slot is ignored.
    EXPECT_TRUE(verify_bytes(slot, image, other));
}

// Counts the bytes read through it.
class CountingRomFile final : public RomFile {
public:
    // The wrapper owns the inner file but only refers to the counter, so the caller's variable
    // must outlive it and can be read after verification.
    CountingRomFile(Bytes image, std::uint64_t& bytes_read) : inner_(memory_rom_file(std::move(image))), read_(bytes_read) {}

    RomResult<std::uint64_t> seek_end() override { return inner_->seek_end(); }
    RomResult<void> seek(std::uint64_t position) override { return inner_->seek(position); }
    // Adds the full requested size before the inner read runs, so a failed read would count too.
    // Seeks add nothing.
    RomResult<void> read_exact(std::span<std::uint8_t> out) override {
        read_ += out.size();
        return inner_->read_exact(out);
    }
    // This call may deliver fewer bytes than asked for, so only the number really obtained is
    // added, and nothing on failure.
    RomResult<std::size_t> read_some(std::span<std::uint8_t> out) override {
        auto got = inner_->read_some(out);
        if (got) read_ += *got;
        return got;
    }

private:
    std::unique_ptr<RomFile> inner_;
    std::uint64_t& read_;
};

// The digest and the content check share one read; the bake keeps the image that was read.
TEST_P(GbaVerifyTest, ReadsTheImageOnceAndKeepsIt) {
    const auto [slot, layout] = GetParam();
    const Bytes image = fixtures::build_gba_image(fixtures::default_gba_image_spec(layout)).bytes;
    std::uint64_t bytes_read = 0;
    // The wrapper gets its own copy of the image, which leaves the original here to compare with.
    CountingRomFile file(image, bytes_read);
    const auto verified = verify_gba_slot(slot, file, lenient());
    ASSERT_TRUE(verified) << rom_error_display(verified.error());
    // The sum leaves no room for a second pass: hashing the file separately from loading it would
    // add image.size() once more.
    EXPECT_EQ(bytes_read, image.size() + 4 + 1);  // the image, and the game code and revision before it
    EXPECT_TRUE(verified->image == image);
    // Calling verify_gba_slot directly and going through verify_rom_slot must give the same
    // record.
    EXPECT_EQ(verified->record, verify_bytes(slot, image, lenient()).value());
}

// GoogleTest allows only letters, digits and underscores in these labels and needs them to be
// unique, which the slot names satisfy.
INSTANTIATE_TEST_SUITE_P(Slots, GbaVerifyTest,
                         ::testing::Values(GbaCase{RomSlotId::Slot1Tovasi, GbaLayout::Slot1},
                                           GbaCase{RomSlotId::Slot2Quessen, GbaLayout::Slot2}),
                         [](const auto& info) { return std::string(slot_name(info.param.slot)); });

// The upper limit is inclusive: 32 MiB is 33554432 bytes, and an image of exactly that size is
// read in full.
TEST(ReadGbaRomTest, AcceptsUpTo32MiB) {
    Bytes image(kMaxGbaRomLength, 0);
    // One byte that is not zero makes the comparison below notice a buffer that was sized but not
    // filled at that position.
    image[7] = 0x42;
    auto file = memory_rom_file(image);
    const auto read = read_gba_rom(*file);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, image);
}

// One byte over the limit gives 33554433, and that number appears in the message.
TEST(ReadGbaRomTest, RefusesOneByteMore) {
    auto file = memory_rom_file(Bytes(kMaxGbaRomLength + 1, 0));
    EXPECT_EQ(read_gba_rom(*file).error(),
              RomExtractorError::corrupt_container("GBA-ROM", "GBA stream size 33554433 exceeds 32 MiB limit"));
}

// The image reader applies the 512-byte minimum itself, so it also holds for callers that skip the
// header checks. It does not look at the game code: an image filled with ones is accepted.
TEST(ReadGbaRomTest, RefusesAShortImage) {
    auto file = memory_rom_file(Bytes(511, 0));
    EXPECT_EQ(read_gba_rom(*file).error(), RomExtractorError::stream_too_small(511));
    auto minimal = memory_rom_file(Bytes(512, 1));
    EXPECT_EQ(read_gba_rom(*minimal).value().size(), 512u);
}

// The game code is valid for slot 1, so the refusal comes from reading the image, and its error
// reaches the caller unchanged.
TEST(VerifyTest, OversizedGbaImageFailsTheImageRead) {
    EXPECT_EQ(verify_bytes(RomSlotId::Slot1Tovasi, raw_image(kMaxGbaRomLength + 1, 0xAC, "VKTE")).error(),
              RomExtractorError::corrupt_container("GBA-ROM", "GBA stream size 33554433 exceeds 32 MiB limit"));
}

}  // namespace
}  // namespace varnok
