/*
 * Sends calls through the shell's router and checks who answers them: the permission check, the
 * application's dispatcher, the window control or the router itself. A call enters either as
 * message text through receive, which reads it first, or as a ready invocation through route. The
 * fixture's fakes note what reached them, so a test can show that a refused call went no further.
 * Errors are compared with the shared text functions, quoted as JSON strings.
 */
#include <gtest/gtest.h>

#include "config/permission_grant.hpp"
#include "platform/nested_message.hpp"
#include "platform/recording_invocation.hpp"
#include "platform/shell_calls.hpp"
#include "platform/shell_texts.hpp"

namespace varnok::platform {
namespace {

using fixtures::record_invocation;

// Stands in for real windows: it notes each request and answers a dialog at once, as if the user
// had picked a file.
class FakeWindows final : public WindowControl {
public:
    void set_fullscreen(std::string_view label, bool fullscreen) override {
        fullscreen_calls.emplace_back(std::string(label), fullscreen);
    }
    void open_file_dialog(std::string_view label, FileDialogOptions options,
                          std::unique_ptr<Invocation> invocation) override {
        dialog_window = label;
        dialog_options = std::move(options);
        // The dialog owns the invocation from here on and has to answer it. The path carries its
        // own quotes because answers are JSON text.
        invocation->resolve(R"("/roms/slot3.nds")");
    }

    std::vector<std::pair<std::string, bool>> fullscreen_calls;
    std::string dialog_window;
    FileDialogOptions dialog_options;
};

// The window label, and whether the page shown there is the application's own.
const CallSource kMain{"main", true};

class ShellCallsTest : public ::testing::Test {
protected:
    // The answer to `command` with `arguments` from `source`.
    InvocationAnswer call(const std::string& command, nlohmann::json arguments, const CallSource& source = kMain) {
        auto recorded = record_invocation(command, std::move(arguments));
        // The invocation is moved away, but the future stays in `recorded`, so the answer can
        // still be awaited after routing.
        calls_.route(source, std::move(recorded.invocation));
        // A call left unanswered gives a recognisable error after the wait runs out, so the
        // comparison fails with a clear value.
        return recorded.wait().value_or(InvocationAnswer{false, "no answer"});
    }

    // The answer to a message as the bridge script posts it.
    InvocationAnswer receive(const std::string& message, const CallSource& source = kMain) {
        std::promise<InvocationAnswer> promise;
        auto answer = promise.get_future();
        // The responder is passed separately because a message may be refused before any
        // invocation has been built from it.
        calls_.receive(source, message, fixtures::test_app_handle(),
                       std::make_unique<fixtures::FutureResponder>(std::move(promise)));
        return answer.get();
    }

    // Builds the error that reject_text gives: the plain text as a quoted JSON string.
    static InvocationAnswer text_error(std::string_view text) { return {false, nlohmann::json(text).dump()}; }

    // The members above calls_ are used to build it or by its dispatcher, so they must be declared
    // first: members are constructed in this order and destroyed in reverse.
    PermissionGrant grant_ = front_end_permission_grant();
    std::vector<std::string> dispatched_;
    FakeWindows windows_;
    ShellCalls calls_{grant_,
                      [this](std::unique_ptr<Invocation>& invocation) {
                          // Noted before the decision, so names the dispatcher turns down are
                          // recorded too. The name must also be read before the invocation is
                          // moved out below.
                          dispatched_.push_back(invocation->command());
                          // False leaves the invocation with the router, which still has to answer
                          // it; true means the dispatcher has taken it over.
                          if (invocation->command() != "get_rom_cache_state") return false;
                          std::unique_ptr<Invocation> taken = std::move(invocation);
                          taken->resolve(R"({"cacheProtocolVersion":1})");
                          return true;
                      },
                      true, windows_};
};

TEST_F(ShellCallsTest, AppCommandsGoToTheDispatcher) {
    EXPECT_EQ(call("get_rom_cache_state", {}), (InvocationAnswer{true, R"({"cacheProtocolVersion":1})"}));
}

// Command names are case-sensitive: the capital G makes this a different name. The dispatcher is
// asked once, and the router then answers for it.
TEST_F(ShellCallsTest, ANameTheDispatcherLeavesIsAnUnknownCommand) {
    EXPECT_EQ(call("Get_rom_cache_state", {}), text_error(unknown_command_text("Get_rom_cache_state")));
    EXPECT_EQ(dispatched_, std::vector<std::string>{"Get_rom_cache_state"});
}

TEST_F(ShellCallsTest, CallsFromAPageThatIsNotTheApplicationsAreRefused) {
    // The label is the one that is normally allowed, so the refusal can only come from the page
    // being foreign.
    const CallSource remote{"main", false};
    EXPECT_EQ(call("get_rom_cache_state", {}, remote), text_error(permission_denied_text("get_rom_cache_state", "main")));
    EXPECT_EQ(call("plugin:window|set_fullscreen", {{"value", true}}, remote),
              text_error(permission_denied_text("plugin:window|set_fullscreen", "main")));
    EXPECT_TRUE(dispatched_.empty());
    EXPECT_TRUE(windows_.fullscreen_calls.empty());
}

// A message as a hostile page may post it: its arguments nested 100,000 levels deep.
std::string deep_message() { return fixtures::nested_message("get_rom_cache_state", 100000); }

// The deep message would give a nesting error if it were parsed. Getting the foreign-page text
// instead shows that the source is checked before the text is read, and that text names only the
// window, since the command is not yet known.
TEST_F(ShellCallsTest, AMessageFromAPageThatIsNotTheApplicationsIsRefusedUnread) {
    for (const std::string& message : {std::string(R"({"cmd":"get_rom_cache_state"})"), deep_message()}) {
        EXPECT_EQ(receive(message, {"main", false}), text_error(foreign_page_text("main")));
    }
    EXPECT_TRUE(dispatched_.empty());
}

TEST_F(ShellCallsTest, AMessageIsReadThenRouted) {
    EXPECT_EQ(receive(R"({"cmd":"get_rom_cache_state","args":{}})"),
              (InvocationAnswer{true, R"({"cacheProtocolVersion":1})"}));
    EXPECT_EQ(receive(deep_message()), text_error("malformed bridge message: nested deeper than 128 levels"));
    EXPECT_EQ(receive("[]"), text_error("malformed bridge message: expected a JSON object"));
    // Only the first message reached the dispatcher; the two malformed ones were answered before
    // routing.
    EXPECT_EQ(dispatched_, std::vector<std::string>{"get_rom_cache_state"});
}

struct RefusedCase {
    std::string command;
    std::string window;
};

// Runs in the same fixture with a command and window per case. The page counts as the
// application's own each time, so the grant alone decides.
class RefusedShellCall : public ShellCallsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedShellCall, IsAnsweredWithThePermissionText) {
    const auto& c = GetParam();
    EXPECT_EQ(call(c.command, {{"value", true}}, CallSource{c.window, true}),
              text_error(permission_denied_text(c.command, c.window)));
    EXPECT_TRUE(windows_.fullscreen_calls.empty());
}

// The first two are commands that work from "main" but come from another window. The others come
// from "main" but name commands outside the grant, and are answered as denied rather than unknown.
INSTANTIATE_TEST_SUITE_P(OutsideTheGrant, RefusedShellCall,
                         ::testing::Values(RefusedCase{"plugin:window|set_fullscreen", "settings"},
                                           RefusedCase{"plugin:dialog|open", "other"},
                                           RefusedCase{"plugin:fs|write", "main"},
                                           RefusedCase{"plugin:fs|open", "main"},
                                           RefusedCase{"plugin:fs|read_file", "main"},
                                           RefusedCase{"plugin:shell|open", "main"}));

// The window comes from the call's source, not from its arguments, and success is answered with
// JSON null.
TEST_F(ShellCallsTest, FullScreenSwitchesTheCallingWindow) {
    EXPECT_EQ(call("plugin:window|set_fullscreen", {{"value", true}}), (InvocationAnswer{true, "null"}));
    EXPECT_EQ(call("plugin:window|set_fullscreen", {{"value", false}}), (InvocationAnswer{true, "null"}));
    EXPECT_EQ(windows_.fullscreen_calls, (std::vector<std::pair<std::string, bool>>{{"main", true}, {"main", false}}));
}

// A missing key and a value of the wrong kind get different texts. An event name with a space in
// it is refused, and unlisten needs an eventId as well as the event.
TEST_F(ShellCallsTest, BadArgumentsOfShellCallsGetTheShellsTexts) {
    EXPECT_EQ(call("plugin:window|set_fullscreen", {}),
              text_error(missing_argument_text("plugin:window|set_fullscreen", "value")));
    EXPECT_EQ(call("plugin:window|set_fullscreen", {{"value", "yes"}}),
              text_error(invalid_argument_text("plugin:window|set_fullscreen", "value", "a boolean")));
    EXPECT_EQ(call("plugin:event|listen", {{"event", "rom bake"}}),
              text_error(invalid_argument_text("plugin:event|listen", "event", "an event name")));
    EXPECT_EQ(call("plugin:event|unlisten", {{"event", "rom-bake-progress"}}),
              text_error(missing_argument_text("plugin:event|unlisten", "eventId")));
    EXPECT_TRUE(windows_.fullscreen_calls.empty());
}

// Listening is answered with null, so the eventId sent later is not something the shell handed
// out.
TEST_F(ShellCallsTest, ListenAndUnlistenAreAcknowledged) {
    EXPECT_EQ(call("plugin:event|listen", {{"event", "rom-bake-progress"}}), (InvocationAnswer{true, "null"}));
    EXPECT_EQ(call("plugin:event|unlisten", {{"event", "rom-bake-progress"}, {"eventId", 1}}),
              (InvocationAnswer{true, "null"}));
}

// The options sit under their own key. "multiple" and "directory" are accepted when false,
// although true is refused for both.
TEST_F(ShellCallsTest, TheDialogGetsTheCallersWindowAndOptions) {
    const nlohmann::json options = {{"title", "选择 卡带 (.nds)"},
                                    {"multiple", false},
                                    {"directory", false},
                                    {"filters", {{{"name", "Durn ROM"}, {"extensions", {"nds"}}}}}};
    EXPECT_EQ(call("plugin:dialog|open", {{"options", options}}), (InvocationAnswer{true, R"("/roms/slot3.nds")"}));
    EXPECT_EQ(windows_.dialog_window, "main");
    EXPECT_EQ(windows_.dialog_options.title, "选择 卡带 (.nds)");
    ASSERT_EQ(windows_.dialog_options.filters.size(), 1U);
    EXPECT_EQ(windows_.dialog_options.filters[0].name, "Durn ROM");
    EXPECT_EQ(windows_.dialog_options.filters[0].extensions, std::vector<std::string>{"nds"});
}

TEST_F(ShellCallsTest, TheDialogRefusesSeveralFiles) {
    EXPECT_EQ(call("plugin:dialog|open", {{"options", {{"multiple", true}}}}),
              text_error(invalid_argument_text("plugin:dialog|open", "options",
                                               "only the selection of one file is supported")));
    // The still empty label shows that the options were checked before a window was asked to open
    // anything.
    EXPECT_TRUE(windows_.dialog_window.empty());
}

// The grant covers this command, so it passes the permission check and fails only because nothing
// implements it. The dispatcher is not asked about it.
TEST_F(ShellCallsTest, AGrantedCallTheShellDoesNotOfferIsUnknown) {
    EXPECT_EQ(call("plugin:app|version", {}), text_error(unknown_command_text("plugin:app|version")));
    EXPECT_TRUE(dispatched_.empty());
}

TEST(ShellCallsWithoutDialog, TheDialogIsUnknownUnlessItsPluginWasAdded) {
    const PermissionGrant grant = front_end_permission_grant();
    FakeWindows windows;
    // The false flag leaves the dialog out, where the fixture passes true. No dispatcher is given
    // either, so the router must answer by itself.
    const ShellCalls calls(grant, nullptr, false, windows);
    auto recorded = record_invocation("plugin:dialog|open", {});
    calls.route(kMain, std::move(recorded.invocation));
    // The grant still allows the dialog, so the answer is "not found" rather than a denied
    // permission.
    EXPECT_EQ(recorded.wait()->json, nlohmann::json(unknown_command_text("plugin:dialog|open")).dump());
}

}  // namespace
}  // namespace varnok::platform
