/*
 * Checks how the application's local data folder is chosen from environment variables. The table
 * cases hand the resolver a made-up environment, so they do not depend on the machine; the last
 * test uses the real one and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/path_resolver.hpp"
#include "platform/recording_invocation.hpp"

namespace varnok::platform {
namespace {

struct ResolverCase {
    std::string name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> folder;  // nullopt: the resolver fails
};

class PathResolverTest : public ::testing::TestWithParam<ResolverCase> {};

TEST_P(PathResolverTest, FindsTheApplicationLocalDataFolder) {
    // A case with a folder expects that exact path; one without expects the error text.
    const auto& c = GetParam();
    const PathResolver resolver("net.varnok.client", fixtures::fake_environment(c.environment));
    const auto folder = resolver.app_local_data_dir();
    if (c.folder) {
        ASSERT_TRUE(folder) << folder.error();
        EXPECT_EQ(folder->string(), *c.folder);
    } else {
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error(), "neither XDG_DATA_HOME nor HOME names an absolute folder");
    }
}

// An empty or relative XDG_DATA_HOME counts as unset and HOME is used with .local/share added. A
// relative HOME is no help either, so "home" alone fails just like an empty environment. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathResolverTest,
    ::testing::Values(
        ResolverCase{"DataHome", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/net.varnok.client"},
        ResolverCase{"HomeFallback", {{"HOME", "/home/u"}}, "/home/u/.local/share/net.varnok.client"},
        ResolverCase{"EmptyDataHome", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
                     "/home/u/.local/share/net.varnok.client"},
        ResolverCase{"RelativeDataHome", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
                     "/home/u/.local/share/net.varnok.client"},
        ResolverCase{"Neither", {}, std::nullopt},
        ResolverCase{"RelativeHomeOnly", {{"HOME", "home"}}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(PathResolver, ReadsTheProcessEnvironmentByDefault) {
    // The old value is kept because setenv changes the whole process, and later tests would see
    // it.
    const auto saved = process_environment("XDG_DATA_HOME");
    ASSERT_EQ(setenv("XDG_DATA_HOME", "/tmp/varnok-data-home", 1), 0);
    EXPECT_EQ(PathResolver("id").app_local_data_dir()->string(), "/tmp/varnok-data-home/id");
    // A variable that was unset before is removed again rather than left empty.
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace varnok::platform
