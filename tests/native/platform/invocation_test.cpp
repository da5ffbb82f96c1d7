/*
 * Checks the life of one call: its arguments are looked up by key, and it is answered once, as a
 * success or an error. The recording helper connects the call's responder to a future, so each
 * test acts on the invocation and then waits for what was sent. Answers travel as JSON text, which
 * is why plain error texts come back in quotes. The shell's error texts are checked at the end.
 */
#include <gtest/gtest.h>

#include "platform/invocation.hpp"
#include "platform/recording_invocation.hpp"
#include "platform/shell_texts.hpp"

namespace varnok::platform {
namespace {

using fixtures::record_invocation;

TEST(Invocation, ReadsArgumentsByKey) {
    auto call = record_invocation("verify_single_rom_slot", {{"slotId", "slot1_tovasi"}, {"n", 3}});
    EXPECT_EQ(call.invocation->command(), "verify_single_rom_slot");
    EXPECT_EQ(call.invocation->argument("slotId"), nlohmann::json("slot1_tovasi"));
    EXPECT_EQ(call.invocation->argument("n"), nlohmann::json(3));
    // An absent key gives no value, which differs from a JSON null.
    EXPECT_EQ(call.invocation->argument("uriOrPath"), std::nullopt);
}

// An array index is not taken for a key, so "0" finds nothing although the array has an element
// there.
TEST(Invocation, NonObjectArgumentsCountAsNone) {
    auto call = record_invocation("x", nlohmann::json::array({1, 2}));
    EXPECT_EQ(call.invocation->argument("0"), std::nullopt);
}

// The responder fulfils a promise, which throws when set twice, so the late rejection must be
// dropped before it gets there.
TEST(Invocation, AnswersOnceAndKeepsTheFirstAnswer) {
    auto call = record_invocation("x", {});
    call.invocation->resolve(R"({"a":1})");
    call.invocation->reject_text("late");
    EXPECT_TRUE(call.invocation->answered());
    const auto answer = call.wait();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->json, R"({"a":1})");
}

// reject passes its JSON on unchanged, while reject_text turns plain text into a JSON string.
TEST(Invocation, RejectsWithAJsonErrorOrAPlainText) {
    auto object = record_invocation("x", {});
    object.invocation->reject(R"({"code":"IO","message":"m"})");
    EXPECT_EQ(object.wait()->json, R"({"code":"IO","message":"m"})");

    auto text = record_invocation("x", {});
    text.invocation->reject_text("command x not found");
    const auto answer = text.wait();
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->json, R"("command x not found")");
}

// Even resolve ends in an error when its text is not JSON; the empty text is such a case.
TEST(Invocation, AnAnswerThatIsNotJsonBecomesAnError) {
    auto call = record_invocation("x", {});
    call.invocation->resolve("");
    const auto answer = call.wait();
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->json, R"("answer of command x is not JSON text")");
}

TEST(Invocation, DroppedUnansweredItAnswersWithAnError) {
    auto call = record_invocation("bake_all_rom_slots", {});
    // Destroying the invocation must send the answer. If the promise were dropped unset, reading
    // the future would throw instead of returning an error the page can show.
    call.invocation.reset();
    const auto answer = call.wait();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->json, nlohmann::json(unanswered_call_text("bake_all_rom_slots")).dump());
}

TEST(ShellTexts, NameTheCommandTheKeyAndTheReason) {
    EXPECT_EQ(unknown_command_text("Get_rom_cache_state"), "command Get_rom_cache_state not found");
    EXPECT_EQ(invalid_argument_text("verify_single_rom_slot", "slotId", "unknown variant `x`"),
              "invalid args `slotId` for command `verify_single_rom_slot`: unknown variant `x`");
    // A missing key uses the same frame as an invalid one, with the missing key as the reason.
    EXPECT_EQ(missing_argument_text("verify_single_rom_slot", "uriOrPath"),
              "invalid args `uriOrPath` for command `verify_single_rom_slot`: command verify_single_rom_slot "
              "missing required key uriOrPath");
}

}  // namespace
}  // namespace varnok::platform
