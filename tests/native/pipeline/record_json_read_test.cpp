/*
 * Checks how manifests, slot records, asset counts, preview paths and bake requests are read from
 * JSON. The manifest cases mainly take the serialized sample, change one thing in it and expect
 * either a manifest or a certain message. Records may be objects or arrays with the fields in
 * order; unknown members are skipped, while missing or repeated fields, wrong types and
 * out-of-range numbers are refused. Bake requests come as parsed values instead of text, so their
 * messages carry no line and column.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

using pipeline_test::sample_manifest;
using pipeline_test::sample_record;
using pipeline_test::text_of;
using OrderedJson = nlohmann::ordered_json;

// The tail of the message for an unknown slot name. Adding or renaming a slot changes it.
const std::string kSlotList =
    "one of `slot1_tovasi`, `slot2_quessen`, `slot3_durn_sellor`, `slot4_merrow_tallis`, `slot5_ossery`";

// The compact form: the cases that edit text search it for pieces without blanks, such as
// "slots":{ or "extractorVersion":1.
std::string manifest_text() { return text_of(serialize_manifest(sample_manifest())); }

// The sample manifest as a JSON value, changed, then written compactly.
std::string changed_manifest(const std::function<void(OrderedJson&)>& change) {
    // The ordered type keeps the members as written, where plain nlohmann::json would sort them by
    // name. An unchanged value has to come out laid out like manifest_text(), since
    // InvalidUtf8InText takes an offset from that text and applies it to this result.
    auto value = OrderedJson::parse(manifest_text());
    change(value);
    return value.dump();
}

// Turns a record into its array form, the values in member order without their names. The record
// has 7 fields, so a count of 6 drops the last value and 8 adds a text at the end.
std::string record_array(std::size_t count) {
    const auto record = OrderedJson::parse(text_of(serialize_verified_record(sample_record(RomSlotId::Slot1Tovasi))));
    auto values = OrderedJson::array();
    for (const auto& value : record) values.push_back(value);
    while (values.size() > count) values.erase(values.size() - 1);
    while (values.size() < count) values.push_back("extra");
    // The array replaces the record it was made from, so with 7 values the manifest must read back
    // as the unchanged sample.
    return changed_manifest([&](OrderedJson& m) { m["slots"]["slot1_tovasi"] = values; });
}

TEST(RecordJsonReadTest, ManifestReadsBackEqualFromBothForms) {
    const auto manifest = sample_manifest();
    EXPECT_EQ(deserialize_manifest(text_of(serialize_manifest(manifest))), manifest);
    EXPECT_EQ(deserialize_manifest(text_of(serialize_manifest_indented(manifest))), manifest);
}

TEST(RecordJsonReadTest, SmallRecordsReadBackEqual) {
    const auto record = sample_record(RomSlotId::Slot3DurnSellor);
    EXPECT_EQ(deserialize_verified_record(text_of(serialize_verified_record(record))), record);
    const auto counts = pipeline_test::sample_counts();
    EXPECT_EQ(deserialize_asset_counts(text_of(serialize_asset_counts_indented(counts))), counts);
    const auto assets = pipeline_test::sample_preview_assets();
    EXPECT_EQ(deserialize_sample_preview_assets(text_of(serialize_sample_preview_assets(assets))), assets);
}

struct ManifestCase {
    // Becomes part of the gtest name, so it has to be unique within the suite and made of letters,
    // digits and underscores.
    std::string name;
    std::string text;
    // Empty: the text reads as the sample manifest (or `check` holds); else a part of the message.
    std::string error;
    // Takes the place of the comparison with the sample, as for revision 255, where an accepted
    // text holds another value. It is not called when an error is expected.
    std::function<void(const CacheLockManifest&)> check = {};
};

// gtest finds this through the argument's namespace and prints the case name in failure output
// instead of the bytes of the object.
void PrintTo(const ManifestCase& c, std::ostream* out) { *out << c.name; }

class ManifestReadTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestReadTest, FollowsTheStrictRules) {
    const auto& c = GetParam();
    const auto read = deserialize_manifest(c.text);
    if (c.error.empty()) {
        ASSERT_TRUE(read) << read.error();
        if (c.check) {
            c.check(*read);
        } else {
            EXPECT_EQ(*read, sample_manifest());
        }
    } else {
        ASSERT_FALSE(read);
        // Looks for a part of the message, because errors from text go on with a line and column
        // that would shift with the length of the sample.
        EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
    }
}

// Inserts right behind the first place where `after` occurs. That place has to exist, and the
// inserted member brings its own comma. With "{" it is the opening brace of the whole manifest.
// Working on text is what makes a repeated key possible, as a JSON object value keeps one member
// per key.
std::string with_key_inserted(std::string text, std::string_view after, std::string_view member) {
    text.insert(text.find(after) + after.size(), member);
    return text;
}

// Used inside a manifest, whose own object is the first level: 127 arrays reach the limit of 128
// levels and 128 arrays exceed it. The limit holds even though the arrays sit in a member that is
// otherwise skipped.
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Cases change a JSON value where it can express the change and edit the text where it cannot:
// repeated keys, a number written as 1e0, comments or trailing text. A skipped member still has to
// be valid JSON. The bad byte in InvalidUtf8InText is written as two joined literals, because \xff
// directly followed by E would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestReadTest,
    ::testing::Values(
        ManifestCase{"ExtraTopLevelMember", changed_manifest([](OrderedJson& m) { m["note"] = {{"by", "hand"}}; }), ""},
        ManifestCase{"ExtraMemberInARecord",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot2_quessen"]["extra"] = {1, 2.5, nullptr}; }),
                     ""},
        ManifestCase{"MembersInAnyOrder",
                     changed_manifest([](OrderedJson& m) {
                         // Written backwards, the fields have to be found by name, not by position
                         // as in the array form.
                         OrderedJson reversed = OrderedJson::object();
                         for (auto it = m.rbegin(); it != m.rend(); ++it) reversed[it.key()] = *it;
                         m = reversed;
                     }),
                     ""},
        ManifestCase{"FollowedByLineBreak", manifest_text() + "\n", ""},
        ManifestCase{"SurroundedByBlanks", " \t\r\n" + manifest_text() + " \t\r\n", ""},
        ManifestCase{"FollowedBySecondValue", manifest_text() + "\n{}", "trailing characters at line 2 column 1"},
        ManifestCase{"FollowedByText", manifest_text() + " x", "trailing characters"},
        ManifestCase{"FollowedByNul", manifest_text() + std::string(1, '\0'), "trailing characters"},
        ManifestCase{"UnknownSlotKey",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot6_other"] = m["slots"]["slot1_tovasi"]; }),
                     "unknown variant `slot6_other`, expected " + kSlotList},
        ManifestCase{"SlotKeyInAnotherCase",
                     changed_manifest([](OrderedJson& m) { m["slots"]["Slot1_tovasi"] = m["slots"]["slot1_tovasi"]; }),
                     "unknown variant `Slot1_tovasi`"},
        ManifestCase{"RepeatedSlotKeyLaterWins",
                     with_key_inserted(manifest_text(), "\"slots\":{",
                                       text_of(serialize_verified_record(sample_record(RomSlotId::Slot5Ossery))).insert(
                                           0, "\"slot5_ossery\":") +
                                           ","),
                     "",
                     [](const CacheLockManifest& m) { EXPECT_EQ(m, sample_manifest()); }},
        ManifestCase{"RepeatedSlotKeyReplacesEarlier",
                     with_key_inserted(manifest_text(), "\"samplePreviewAssets\"", "")
                         .insert(manifest_text().find(",\"assetCounts\"") - 1,
                                 ",\"slot1_tovasi\":" +
                                     text_of(serialize_verified_record(sample_record(RomSlotId::Slot2Quessen)))),
                     "",
                     [](const CacheLockManifest& m) {
                         // The second slot1_tovasi is inserted before the closing brace of the
                         // slot map and carries the record of slot 2. A slot key given twice keeps
                         // the later record, unlike a repeated field, which is an error. The
                         // record's slotId then differs from its key, and the reader accepts that.
                         EXPECT_EQ(m.slots.at(RomSlotId::Slot1Tovasi), sample_record(RomSlotId::Slot2Quessen));
                     }},
        ManifestCase{"RevisionOf256",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot3_durn_sellor"]["revision"] = 256; }),
                     "invalid value: integer `256`, expected u8"},
        ManifestCase{"RevisionOf255",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot3_durn_sellor"]["revision"] = 255; }), "",
                     [](const CacheLockManifest& m) { EXPECT_EQ(m.slots.at(RomSlotId::Slot3DurnSellor).revision, 255); }},
        ManifestCase{"VersionWrittenAsFraction", changed_manifest([](OrderedJson& m) { m["extractorVersion"] = 1.0; }),
                     "invalid type: floating point `1.0`, expected u32"},
        ManifestCase{"VersionWithExponent",
                     [] {
                         auto text = manifest_text();
                         // The searched piece is 20 characters long. 1e0 equals 1, but its written
                         // form makes it a floating point number, and the message quotes it as
                         // written; a JSON value would have been dumped as 1.0.
                         text.replace(text.find("\"extractorVersion\":1"), 20, "\"extractorVersion\":1e0");
                         return text;
                     }(),
                     "invalid type: floating point `1e0`, expected u32"},
        ManifestCase{"VersionBeyond32Bits",
                     changed_manifest([](OrderedJson& m) { m["extractorVersion"] = 4294967296ull; }),
                     "invalid value: integer `4294967296`, expected u32"},
        ManifestCase{"NegativeCount", changed_manifest([](OrderedJson& m) { m["assetCounts"]["criesWavCount"] = -1; }),
                     "invalid value: integer `-1`, expected u64"},
        ManifestCase{"CountBeyond64Bits",
                     [] {
                         auto text = manifest_text();
                         // 18446744073709551616 is 2^64, one above the largest u64. It is read as
                         // floating point, so the message names a wrong type, whereas 4294967296
                         // for a u32 is still an integer and gives a wrong value. The searched
                         // piece is 19 characters long.
                         text.replace(text.find("\"criesWavCount\":649"), 19, "\"criesWavCount\":18446744073709551616");
                         return text;
                     }(),
                     "invalid type: floating point"},
        ManifestCase{"LargestCount",
                     changed_manifest([](OrderedJson& m) { m["assetCounts"]["criesWavCount"] = UINT64_MAX; }), "",
                     [](const CacheLockManifest& m) { EXPECT_EQ(m.assetCounts.criesWavCount, UINT64_MAX); }},
        ManifestCase{"ReadyAsText", changed_manifest([](OrderedJson& m) { m["ready"] = "true"; }),
                     "invalid type: string \"true\", expected a boolean"},
        ManifestCase{"ReadyAsNumber", changed_manifest([](OrderedJson& m) { m["ready"] = 1; }),
                     "invalid type: integer `1`, expected a boolean"},
        ManifestCase{"GameCodeAsNumber",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot1_tovasi"]["gameCode"] = 7; }),
                     "invalid type: integer `7`, expected a string"},
        ManifestCase{"DuplicateField", with_key_inserted(manifest_text(), "{", "\"ready\":true,"),
                     "duplicate field `ready`"},
        ManifestCase{"DuplicateFieldInARecord", with_key_inserted(manifest_text(), "\"slot2_quessen\":{", "\"tier\":\"verified_exact\","),
                     "duplicate field `tier`"},
        ManifestCase{"MissingField", changed_manifest([](OrderedJson& m) { m.erase("assetCounts"); }),
                     "missing field `assetCounts`"},
        ManifestCase{"MissingFieldInARecord",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot4_merrow_tallis"].erase("sha1Hex"); }),
                     "missing field `sha1Hex`"},
        ManifestCase{"KeysAreCaseSensitive",
                     changed_manifest([](OrderedJson& m) {
                         // Ready is then an unknown member and is skipped, so the reader reports
                         // that ready is missing.
                         m["Ready"] = m["ready"];
                         m.erase("ready");
                     }),
                     "missing field `ready`"},
        ManifestCase{"NullIsNoDefault", changed_manifest([](OrderedJson& m) { m["assetCounts"]["dreskTilesets"] = nullptr; }),
                     "invalid type: null, expected u64"},
        ManifestCase{"TierInAnotherCase",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot1_tovasi"]["tier"] = "Verified_Exact"; }),
                     "unknown variant `Verified_Exact`, expected `verified_exact` or `verified_compatible`"},
        ManifestCase{"TierAsUnitVariantObject",
                     changed_manifest([](OrderedJson& m) {
                         // Nested braces that pair a text with a value build an object, here
                         // {"verified_exact":null}. It reads the same as the plain text, but only
                         // with null as the value: the next case puts 1 there and is refused.
                         m["slots"]["slot1_tovasi"]["tier"] = {{"verified_exact", nullptr}};
                     }),
                     ""},
        ManifestCase{"TierObjectWithValue",
                     changed_manifest([](OrderedJson& m) { m["slots"]["slot1_tovasi"]["tier"] = {{"verified_exact", 1}}; }),
                     "invalid type: integer `1`, expected unit variant"},
        ManifestCase{"TierObjectWithTwoMembers",
                     changed_manifest([](OrderedJson& m) {
                         m["slots"]["slot1_tovasi"]["tier"] = {{"verified_exact", nullptr}, {"verified_compatible", nullptr}};
                     }),
                     "expected variant identifier"},
        ManifestCase{"TierAsNumber", changed_manifest([](OrderedJson& m) { m["slots"]["slot1_tovasi"]["tier"] = 0; }),
                     "invalid type: integer `0`, expected variant identifier"},
        ManifestCase{"SlotIdAsUnitVariantObject",
                     changed_manifest([](OrderedJson& m) {
                         // The sample record for this slot already has this slotId, so the object
                         // form must read as the unchanged manifest.
                         m["slots"]["slot5_ossery"]["slotId"] = {{"slot5_ossery", nullptr}};
                     }),
                     ""},
        ManifestCase{"RecordAsArrayOf7", record_array(7), ""},
        ManifestCase{"RecordAsArrayOf6", record_array(6),
                     "invalid length 6, expected struct VerifiedSlotRecord with 7 elements"},
        ManifestCase{"RecordAsArrayOf8", record_array(8),
                     "invalid length 8, expected struct VerifiedSlotRecord with 7 elements"},
        ManifestCase{"RecordAsText", changed_manifest([](OrderedJson& m) { m["slots"]["slot1_tovasi"] = "x"; }),
                     "invalid type: string \"x\", expected struct VerifiedSlotRecord"},
        ManifestCase{"ManifestAsArrayOf5",
                     [] {
                         // Takes the five values without their names in the order the manifest is
                         // written; the records inside stay objects.
                         const auto manifest = OrderedJson::parse(manifest_text());
                         auto values = OrderedJson::array();
                         for (const auto& value : manifest) values.push_back(value);
                         return values.dump();
                     }(),
                     ""},
        ManifestCase{"ManifestAsArrayOf4", "[1,true,{},{}]",
                     "invalid length 4, expected struct CacheLockManifest with 5 elements"},
        ManifestCase{"ManifestAsNumber", "1", "invalid type: integer `1`, expected struct CacheLockManifest"},
        ManifestCase{"CountsAsArrayOf7",
                     changed_manifest([](OrderedJson& m) { m["assetCounts"] = {1, 2, 3, 4, 5, 6, 7}; }),
                     "invalid length 7, expected struct CacheAssetCounts with 8 elements"},
        ManifestCase{"AssetsAsNull", changed_manifest([](OrderedJson& m) { m["samplePreviewAssets"] = nullptr; }),
                     "invalid type: null, expected struct SamplePreviewAssets"},
        ManifestCase{"SlotsAsArray", changed_manifest([](OrderedJson& m) { m["slots"] = OrderedJson::array(); }),
                     "invalid type: sequence, expected a map"},
        ManifestCase{"UnknownMemberMustStillBeJson", with_key_inserted(manifest_text(), "{", "\"note\":[1,],"),
                     "syntax error"},
        ManifestCase{"NestingOf128Levels", with_key_inserted(manifest_text(), "{", "\"note\":" + nested_arrays(127) + ","),
                     ""},
        ManifestCase{"NestingOf129Levels", with_key_inserted(manifest_text(), "{", "\"note\":" + nested_arrays(128) + ","),
                     "recursion limit exceeded"},
        ManifestCase{"DeepNestingIsRefusedWithoutExhaustingTheStack", std::string(1000000, '['),
                     "recursion limit exceeded"},
        ManifestCase{"Empty", "", "syntax error"},
        ManifestCase{"CommentsAreNotJson", "// x\n" + manifest_text(), "syntax error"},
        ManifestCase{"InvalidUtf8InText",
                     changed_manifest([](OrderedJson&) {}).replace(manifest_text().find("VKTE"), 4, "VK\xff" "E"),
                     "ill-formed UTF-8"}),
    [](const auto& info) { return info.param.name; });

TEST(RecordJsonReadTest, MessagesGiveLineAndColumn) {
    const std::string text = "{\n  \"velmoraTilesets\": 1,\n  \"velmoraTilesets\": 2\n}";
    // A repeated field is reported at the end of its second key: after two blanks, the key with
    // its quotes takes 17 characters and ends at column 19.
    EXPECT_EQ(deserialize_asset_counts(text).error(), "duplicate field `velmoraTilesets` at line 3 column 19");
    // A missing field is known only when the object closes, so the column is that of the closing
    // brace, the 22nd character.
    EXPECT_EQ(deserialize_asset_counts("{\"velmoraTilesets\": 1}").error(),
              "missing field `velmoraOverworldSprites` at line 1 column 22");
    // A wrong type is reported at the last character of the value, here the closing quote in
    // column 4.
    EXPECT_EQ(deserialize_verified_record("\n \"x\"").error(),
              "invalid type: string \"x\", expected struct VerifiedSlotRecord at line 2 column 4");
    // The -4 fills columns 11 and 12, and its end is what counts.
    EXPECT_EQ(deserialize_asset_counts("[1, 2, 3, -4, 5, 6, 7, 8]").error(),
              "invalid value: integer `-4`, expected u64 at line 1 column 12");
    // The array takes 17 characters and the blank one more, so the first character that does not
    // belong there is at column 19.
    EXPECT_EQ(deserialize_asset_counts("[1,2,3,4,5,6,7,8] 9").error(), "trailing characters at line 1 column 19");
}

TEST(RecordJsonReadTest, EnumerationsReadFromTextAndFromParsedValues) {
    EXPECT_EQ(deserialize_slot_id("\"slot4_merrow_tallis\""), RomSlotId::Slot4MerrowTallis);
    EXPECT_EQ(deserialize_slot_id(" {\"slot2_quessen\": null} "), RomSlotId::Slot2Quessen);
    EXPECT_EQ(deserialize_tier("\"verified_compatible\""), VerificationTier::VerifiedCompatible);
    EXPECT_EQ(deserialize_tier("{\"verified_exact\":null}"), VerificationTier::VerifiedExact);
    EXPECT_EQ(deserialize_tier("\"VERIFIED_EXACT\"").error(),
              "unknown variant `VERIFIED_EXACT`, expected `verified_exact` or `verified_compatible` at line 1 column 16");

    // Parsed values have no source text, so these messages end without a position, unlike the one
    // above, which points to the closing quote in column 16.
    EXPECT_EQ(slot_id_from_json("slot1_tovasi"), RomSlotId::Slot1Tovasi);
    EXPECT_EQ(slot_id_from_json(nlohmann::json{{"slot5_ossery", nullptr}}), RomSlotId::Slot5Ossery);
    EXPECT_EQ(slot_id_from_json("slot9").error(), "unknown variant `slot9`, expected " + kSlotList);
    EXPECT_EQ(slot_id_from_json(3).error(), "invalid type: integer `3`, expected variant identifier");
    EXPECT_EQ(slot_id_from_json(nullptr).error(), "invalid type: null, expected variant identifier");
}

struct RequestCase {
    std::string name;
    nlohmann::json value;
    std::string error;  // empty: reads as `slot_uris`
    // Comes last with a default, so that cases expecting an error can leave it out.
    std::map<RomSlotId, std::string> slot_uris = {};
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class BakeRequestReadTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(BakeRequestReadTest, FollowsTheRequestRules) {
    const auto& c = GetParam();
    const auto read = deserialize_bake_request(c.value);
    if (c.error.empty()) {
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->slotUris, c.slot_uris);
    } else {
        ASSERT_FALSE(read);
        // Compares the whole message, unlike the manifest cases, since no position follows it.
        EXPECT_EQ(read.error(), c.error);
    }
}

// Nests `depth` arrays, counting the empty innermost one, so the loop starts at 1. TooDeep puts
// 200 of them into a member that the reader would otherwise skip, well past the limit of 128.
nlohmann::json deep_value(std::size_t depth) {
    nlohmann::json value = nlohmann::json::array();
    // array() is certain to wrap, while plain braces around a single JSON value can be taken as a
    // copy of it.
    for (std::size_t i = 1; i < depth; ++i) value = nlohmann::json::array({value});
    return value;
}

const nlohmann::json kTwoSlots = {{"slot3_durn_sellor", "/roms/durn.nds"}, {"slot1_tovasi", "file:///roms/t.gba"}};
const std::map<RomSlotId, std::string> kTwoSlotUris = {{RomSlotId::Slot1Tovasi, "file:///roms/t.gba"},
                                                        {RomSlotId::Slot3DurnSellor, "/roms/durn.nds"}};

// Like the records, a request may be an array, here with the slot map as its one element. The URIs
// are not judged at this stage, so an empty text passes. In FirstFailureInNameOrder the wrong type
// under slot5_ossery is listed first, but a parsed object iterates in name order, so bogus is met
// first and reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BakeRequestReadTest,
    ::testing::Values(
        RequestCase{"Object", {{"slotUris", kTwoSlots}}, "", kTwoSlotUris},
        RequestCase{"ObjectWithAnotherMember", {{"slotUris", kTwoSlots}, {"dryRun", true}}, "", kTwoSlotUris},
        RequestCase{"EmptySlotMap", {{"slotUris", nlohmann::json::object()}}, "", {}},
        RequestCase{"EmptyTextPasses", {{"slotUris", {{"slot2_quessen", ""}}}}, "", {{RomSlotId::Slot2Quessen, ""}}},
        RequestCase{"ArrayOfTheSlotMap", nlohmann::json::array({kTwoSlots}), "", kTwoSlotUris},
        RequestCase{"EmptyArray", nlohmann::json::array(), "invalid length 0, expected struct BakeAllSlotsRequest with 1 element"},
        RequestCase{"ArrayOfTwoSlotMaps", nlohmann::json::array({kTwoSlots, kTwoSlots}),
                    "invalid length 2, expected struct BakeAllSlotsRequest with 1 element"},
        RequestCase{"MissingSlotUris", {{"slots", kTwoSlots}}, "missing field `slotUris`"},
        RequestCase{"Text", "slotUris", "invalid type: string \"slotUris\", expected struct BakeAllSlotsRequest"},
        RequestCase{"Null", nullptr, "invalid type: null, expected struct BakeAllSlotsRequest"},
        RequestCase{"SlotUrisAsArray", {{"slotUris", nlohmann::json::array()}}, "invalid type: sequence, expected a map"},
        RequestCase{"UriAsNumber", {{"slotUris", {{"slot1_tovasi", 5}}}}, "invalid type: integer `5`, expected a string"},
        RequestCase{"UnknownSlot", {{"slotUris", {{"slot0", "/x"}}}}, "unknown variant `slot0`, expected " + kSlotList},
        RequestCase{"FirstFailureInNameOrder",
                    {{"slotUris", {{"slot5_ossery", 1}, {"bogus", "/x"}}}},
                    "unknown variant `bogus`, expected " + kSlotList},
        RequestCase{"TooDeep", {{"slotUris", kTwoSlots}, {"x", deep_value(200)}}, "recursion limit exceeded"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
