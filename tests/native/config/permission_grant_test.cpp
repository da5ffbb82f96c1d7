/*
 * Pins the permission grant as a table from command name to window rules and then asks
 * grant_allows about single calls. The first two tests fix its content and the last its decisions,
 * so adding a command to the grant or taking one away shows in the total and, for a listed module,
 * in that module's count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/permission_grant.hpp"
#include "platform/permission_check.hpp"

namespace varnok {
namespace {

using platform::CallSource;
using platform::grant_allows;

TEST(PermissionGrant, HoldsOneHundredCommandsEachForWindowMainOnly) {
    const PermissionGrant grant = front_end_permission_grant();
    EXPECT_EQ(grant.size(), 100U);
    for (const auto& [key, entries] : grant) {
        EXPECT_TRUE(key.starts_with("plugin:") && key.find('|') != std::string::npos) << key;
        // Fatal, because the lines below read entries[0].
        ASSERT_EQ(entries.size(), 1U) << key;
        EXPECT_TRUE(entries[0].local_origin_only);
        EXPECT_EQ(entries[0].windows, std::vector<std::string>{"main"});
    }
}

TEST(PermissionGrant, CountsPerModule) {
    const PermissionGrant grant = front_end_permission_grant();
    const auto count = [&](std::string_view module) {
        // The closing bar keeps a module from counting commands of a longer name that starts
        // alike.
        const std::string prefix = "plugin:" + std::string(module) + "|";
        return std::ranges::count_if(grant, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    };
    // The eleven counts add up to the 100 commands, so none lies outside these modules.
    EXPECT_EQ(count("app"), 8);
    EXPECT_EQ(count("event"), 4);
    EXPECT_EQ(count("image"), 5);
    EXPECT_EQ(count("menu"), 22);
    EXPECT_EQ(count("path"), 9);
    EXPECT_EQ(count("resources"), 1);
    EXPECT_EQ(count("tray"), 16);
    EXPECT_EQ(count("webview"), 4);
    EXPECT_EQ(count("window"), 29);
    EXPECT_EQ(count("dialog"), 1);
    EXPECT_EQ(count("fs"), 1);
}

struct GrantCase {
    std::string command;
    CallSource source;
    bool allowed;
};

class GrantDecision : public ::testing::TestWithParam<GrantCase> {};

TEST_P(GrantDecision, FollowsTheTable) {
    const auto& c = GetParam();
    EXPECT_EQ(grant_allows(front_end_permission_grant(), c.command, c.source), c.allowed)
        << c.command << " from " << c.source.window_label;
}

// A call passes only if command, window label and the source flag all fit. Labels are compared
// with case (Main is refused), and names as a whole: the grant for plugin:fs|read does not cover
// plugin:fs|read_file. A command without an entry, such as get_rom_cache_state, is refused even
// for main.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrantDecision,
    ::testing::Values(GrantCase{"plugin:window|set_fullscreen", {"main", true}, true},
                      GrantCase{"plugin:dialog|open", {"main", true}, true},
                      GrantCase{"plugin:fs|read", {"main", true}, true},
                      GrantCase{"plugin:event|listen", {"main", true}, true},
                      GrantCase{"plugin:window|set_fullscreen", {"other", true}, false},
                      GrantCase{"plugin:dialog|open", {"Main", true}, false},
                      GrantCase{"plugin:window|set_fullscreen", {"main", false}, false},
                      GrantCase{"plugin:fs|write", {"main", true}, false},
                      GrantCase{"plugin:fs|open", {"main", true}, false},
                      GrantCase{"plugin:fs|read_file", {"main", true}, false},
                      GrantCase{"plugin:window|set_size", {"main", true}, false},
                      GrantCase{"get_rom_cache_state", {"main", true}, false}));

}  // namespace
}  // namespace varnok
