/*
 * Checks the JSON tree that parse_json_tree() builds from text and json_tree_from_value() builds
 * from a parsed nlohmann value. A tree from text keeps what a parsed value loses: repeated
 * members, the written form of a fraction and the offsets where keys and values end. Both ways
 * refuse nesting beyond 128 levels, and the errors for text tell the line and column.
 */
#include "pipeline/json_tree.hpp"

#include <string>

#include <gtest/gtest.h>

namespace varnok {
namespace {

using Kind = JsonNode::Kind;

TEST(JsonTreeTest, KeepsRepeatedKeysNumberFormsAndEnds) {
    const std::string text = "{\"a\": 1, \"a\": -2, \"b\": [1.50, true, null, \"x\\u00e9\"]}";
    const auto tree = parse_json_tree(text);
    ASSERT_TRUE(tree) << tree.error();
    ASSERT_EQ(tree->kind, Kind::Object);
    ASSERT_EQ(tree->members.size(), 3u);
    EXPECT_EQ(tree->members[0].key, "a");
    EXPECT_EQ(tree->members[0].value.kind, Kind::Unsigned);
    EXPECT_EQ(tree->members[0].value.unsigned_value, 1u);
    // Both ends are offsets one past the last character: the key "a" with its quotes fills offsets
    // 1 to 3, so key_end is 4.
    EXPECT_EQ(tree->members[0].key_end, text.find(':'));
    EXPECT_EQ(tree->members[0].value.end, text.find(','));
    EXPECT_EQ(tree->members[1].value.kind, Kind::Negative);
    EXPECT_EQ(tree->members[1].value.negative_value, -2);
    const auto& list = tree->members[2].value;
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].kind, Kind::Float);
    EXPECT_EQ(list.items[0].text, "1.50");
    EXPECT_EQ(list.items[0].end, text.find("1.50") + 4);
    EXPECT_TRUE(list.items[1].boolean);
    EXPECT_EQ(list.items[2].kind, Kind::Null);
    EXPECT_EQ(list.items[3].text, "x\xc3\xa9");
    EXPECT_EQ(tree->end, text.size());
}

TEST(JsonTreeTest, NumberAtTheEndOfTheText) {
    const auto tree = parse_json_tree(" 42");
    ASSERT_TRUE(tree);
    // No character follows the digits, so the end of the text has to close the number.
    EXPECT_EQ(tree->unsigned_value, 42u);
    EXPECT_EQ(tree->end, 3u);
}

struct DepthCase {
    std::size_t depth;
    bool accepted;
};

class JsonTreeDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonTreeDepthTest, NestingLimitIs128Levels) {
    const auto [depth, accepted] = GetParam();
    std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    // Depth 2 gives {"k":{"k":0}}: the innermost number adds no level of its own.
    for (std::size_t i = 0; i < depth; ++i) objects += "{\"k\":";
    objects += "0" + std::string(depth, '}');
    for (const auto& text : {arrays, objects}) {
        const auto tree = parse_json_tree(text);
        EXPECT_EQ(tree.has_value(), accepted) << depth;
        if (!accepted) {
            EXPECT_TRUE(tree.error().starts_with("recursion limit exceeded at line 1 column ")) << tree.error();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, JsonTreeDepthTest,
                         ::testing::Values(DepthCase{1, true}, DepthCase{128, true}, DepthCase{129, false},
                                           DepthCase{5000, false}));

TEST(JsonTreeTest, ParsedValuesAreLimitedToo) {
    nlohmann::json value = nlohmann::json::array();
    // The empty array is level 1, so 127 wraps make the 128 levels that still pass, and one more
    // is refused.
    for (int i = 1; i < 128; ++i) value = nlohmann::json::array({value});
    EXPECT_TRUE(json_tree_from_value(value));
    value = nlohmann::json::array({value});
    EXPECT_EQ(json_tree_from_value(value).error(), "recursion limit exceeded");
}

TEST(JsonTreeTest, ParsedValuesKeepIntegerSigns) {
    const auto tree = json_tree_from_value(nlohmann::json{{"b", -3}, {"a", 7}, {"c", 2.5}});
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->members.size(), 3u);
    EXPECT_EQ(tree->members[0].key, "a");  // a parsed object iterates in key order
    EXPECT_EQ(tree->members[0].value.kind, Kind::Unsigned);
    EXPECT_EQ(tree->members[1].value.kind, Kind::Negative);
    EXPECT_EQ(tree->members[2].value.kind, Kind::Float);
    EXPECT_EQ(tree->members[2].value.text, "2.5");
}

TEST(JsonTreeTest, OnlyBlanksMayFollowTheValue) {
    EXPECT_TRUE(parse_json_tree("{} \t\r\n"));
    EXPECT_EQ(parse_json_tree("{}\n\n  x").error(), "trailing characters at line 3 column 3");
    // The explicit length keeps the NUL in the string; a plain literal would end before it and
    // pass.
    EXPECT_EQ(parse_json_tree(std::string("{}\0", 3)).error(), "trailing characters at line 1 column 3");
    EXPECT_EQ(parse_json_tree(std::string("7\0", 2)).error(), "trailing characters at line 1 column 2");
    EXPECT_EQ(parse_json_tree("[] []").error(), "trailing characters at line 1 column 4");
}

TEST(JsonTreeTest, OnlyBlanksMayPrecedeTheValue) {
    EXPECT_TRUE(parse_json_tree(" \t\r\n{}"));
    // nlohmann::json skips a byte-order mark by itself, so refusing it takes a separate check.
    EXPECT_EQ(parse_json_tree("\xEF\xBB\xBF{}").error(), "expected value, found a byte-order mark at line 1 column 1");
    EXPECT_FALSE(parse_json_tree("\f{}"));
}

TEST(JsonTreeTest, SyntaxErrorsKeepTheLibrarysTextWithoutItsTag) {
    const auto error = parse_json_tree("{\"a\":}").error();
    EXPECT_TRUE(error.starts_with("parse error at line 1, column 6: syntax error")) << error;
}

TEST(JsonTreeTest, PositionsCountLinesAndColumns) {
    EXPECT_EQ(text_position("abc", 0), " at line 1 column 0");
    EXPECT_EQ(text_position("abc", 2), " at line 1 column 2");
    EXPECT_EQ(text_position("a\nbc", 2), " at line 1 column 2");
    EXPECT_EQ(text_position("a\nbc", 4), " at line 2 column 2");
}

}  // namespace
}  // namespace varnok
