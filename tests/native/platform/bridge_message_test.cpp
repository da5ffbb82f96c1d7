/*
 * Feeds message texts to the bridge parser and option values to the file dialog reader, and checks
 * either the values read or the refusal. The parser yields a command name with its JSON arguments,
 * or an error text that starts with a fixed prefix. Its nesting limit is tested on both sides of
 * the boundary.
 */
#include <gtest/gtest.h>

#include "pipeline/json_tree.hpp"
#include "platform/bridge_message.hpp"
#include "platform/file_dialog_options.hpp"
#include "platform/nested_message.hpp"

namespace varnok::platform {
namespace {

using fixtures::nested_message;

TEST(BridgeMessage, ReadsTheCommandAndItsArguments) {
    const auto message = parse_bridge_message(R"({"cmd":"verify_single_rom_slot","args":{"slotId":"slot1_tovasi"}})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->command, "verify_single_rom_slot");
    EXPECT_EQ(message->arguments, (nlohmann::json{{"slotId", "slot1_tovasi"}}));
    // A message without "args" yields an empty object, not null.
    EXPECT_EQ(parse_bridge_message(R"({"cmd":"clear_rom_cache"})")->arguments, nlohmann::json::object());
}

// With the limit of 128, the arguments get 127 levels, and the message object brings the total to
// exactly 128.
TEST(BridgeMessage, NestingUpToTheRecordLimitIsRead) {
    // The message itself is one level: its arguments may hold the rest.
    const auto message = parse_bridge_message(nested_message("x", kJsonNestingLimit - 1));
    ASSERT_TRUE(message) << message.error();
    EXPECT_TRUE(message->arguments.contains("a"));
}

TEST(BridgeMessage, DeeperNestingIsMalformed) {
    // The first count is one level too many: 128 in the arguments plus the message itself makes
    // 129.
    for (const std::size_t levels : {kJsonNestingLimit, std::size_t{100000}}) {
        const auto message = parse_bridge_message(nested_message("x", levels));
        ASSERT_FALSE(message) << levels;
        EXPECT_EQ(message.error(), "malformed bridge message: nested deeper than 128 levels");
    }
    // The arrays are never closed, so the nesting error must be raised before the parser reaches
    // the end of the text, where it would find a syntax error instead.
    const std::string arrays = R"({"cmd":"x","args":{"a":)" + std::string(200000, '[');
    EXPECT_EQ(parse_bridge_message(arrays).error(), "malformed bridge message: nested deeper than 128 levels");
}

class MalformedBridgeMessage : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedBridgeMessage, IsRefusedWithAText) {
    const auto message = parse_bridge_message(GetParam());
    ASSERT_FALSE(message);
    EXPECT_TRUE(message.error().starts_with("malformed bridge message: "));
}

// In order: empty text, no JSON, an array at the top, no command, a command that is a number, and
// arguments that are not an object.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedBridgeMessage,
                         ::testing::Values("", "not json", "[]", R"({"args":{}})", R"({"cmd":7})",
                                           R"({"cmd":"x","args":[1]})"));

TEST(FileDialogOptions, AbsentOptionsOpenAnUnfilteredDialog) {
    const auto options = read_file_dialog_options(nullptr);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->title.empty());
    EXPECT_TRUE(options->filters.empty());
}

TEST(FileDialogOptions, RefusesWhatTheDialogCannotDo) {
    // Refused are choosing a folder, a title that is not text, a filter without extensions, an
    // empty extension, and options that are not an object.
    for (const auto& bad : {nlohmann::json{{"directory", true}}, nlohmann::json{{"title", 3}},
                            nlohmann::json{{"filters", {{{"name", "x"}}}}},
                            nlohmann::json{{"filters", {{{"name", "x"}, {"extensions", {""}}}}}},
                            nlohmann::json("gba")}) {
        EXPECT_FALSE(read_file_dialog_options(bad)) << bad.dump();
    }
}

}  // namespace
}  // namespace varnok::platform
