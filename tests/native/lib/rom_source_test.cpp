#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lib/rom_source.hpp"
#include "platform/recording_invocation.hpp"

namespace varnok {
namespace {

class RomSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("varnok-rom-source-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the bytes are there before a test reads them.
        std::ofstream(folder_ / "slot.gba") << "GBA!";
        std::ofstream(folder_ / "with blank.nds") << "NDS!";
        std::ofstream(folder_ / "no_extension") << "ANY!";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The four bytes of the opened file, or the error's text.
    std::string open(const std::string& text) const {
        auto file = open_rom_source(app_, text);
        if (!file) return "error: " + file.error().text();
        auto bytes = (*file)->read_at(0, 4);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "read error";
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    platform::AppHandle app_ = fixtures::test_app_handle();
};

TEST_F(RomSourceTest, OpensPlainPathsAndFileUrls) {
    EXPECT_EQ(open(path("slot.gba")), "GBA!");
    EXPECT_EQ(open(path("no_extension")), "ANY!");
    // The path is absolute, so the URL has an empty host and three slashes. The file is found only
    // if %20 is decoded to a blank.
    EXPECT_EQ(open("file://" + path("with%20blank.nds")), "NDS!");
    EXPECT_EQ(open("file://localhost" + path("slot.gba")), "GBA!");
}

TEST_F(RomSourceTest, TrimsUnicodeSpacesAtBothEnds) {
    // The last text puts a wide space before the scheme, so trimming has to come before the scheme
    // is looked for.
    for (const std::string& text : {path("slot.gba") + "\n", "  " + path("slot.gba") + "\t\r\n",
                                    "\u00A0" + path("slot.gba"), "\u3000" + path("slot.gba") + "\u2029",
                                    "\u2003file://" + path("slot.gba") + "\u0085"}) {
        EXPECT_EQ(open(text), "GBA!") << text;
    }
}

TEST_F(RomSourceTest, KeepsSpacesInsideTheText) {
    EXPECT_EQ(open(path("with blank.nds")), "NDS!");
    EXPECT_EQ(trim_unicode_spaces("\u00A0 a\u00A0b \u3000"), "a\u00A0b");
    EXPECT_EQ(trim_unicode_spaces("\xC2"), "\xC2");  // a cut-off sequence is no space
}

TEST_F(RomSourceTest, ContentUrisFailThroughTheService) {
    // The service's prefix proves that the text went down the URI route and was not tried as a
    // path.
    EXPECT_EQ(open("content://com.android.externalstorage.documents/document/primary%3Aroms%2Fslot.gba"),
              "error: SAF stream open failed: unsupported URL scheme \"content\": only file URLs can be opened");
    EXPECT_EQ(open("file://server/share/slot.gba"),
              "error: SAF stream open failed: network share \"server\" is not supported: only local files can be "
              "opened");
    EXPECT_EQ(open("file:///no/such/slot.gba"), "error: SAF stream open failed: No such file or directory");
}

TEST_F(RomSourceTest, AUriThatDoesNotParseFails) {
    EXPECT_EQ(open("file://[bad/slot.gba"), "error: invalid SAF/file URI: Invalid IPv6 address ‘[bad’ in URI");
    EXPECT_EQ(open("file:///roms/%zz.gba"), "error: invalid SAF/file URI: Invalid %-encoding in URI");
}

TEST_F(RomSourceTest, OtherTextsArePlainPaths) {
    // One slash after the colon, or a scheme in capitals, does not select the URI route, so these
    // are looked up as file names and not found.
    EXPECT_EQ(open("content:/x"), "error: No such file or directory");
    EXPECT_EQ(open("FILE://" + path("slot.gba")), "error: No such file or directory");
    EXPECT_EQ(open(""), "error: No such file or directory");
    EXPECT_EQ(open(" \u3000\n"), "error: No such file or directory");
    EXPECT_EQ(open(folder_.string()), "error: Is a directory");
    // The null character is added as a counted string because a literal would end there. If the
    // text were cut at it, slot.gba would open.
    EXPECT_EQ(open(path("slot.gba") + std::string(1, '\0') + "x"), "error: Invalid argument");
}

TEST_F(RomSourceTest, AFifoOrADeviceIsRefusedAndNotWaitedOn) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // wait would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.gba").c_str(), 0600), 0);
    EXPECT_EQ(open(path("pipe.gba")), "error: \"" + path("pipe.gba") + "\" is not a regular file");
    EXPECT_EQ(open("file://" + path("pipe.gba")),
              "error: SAF stream open failed: \"" + path("pipe.gba") + "\" is not a regular file");
    EXPECT_EQ(open("/dev/zero"), "error: \"/dev/zero\" is not a regular file");
}

TEST(AppLocalDataDir, ComesFromThePathResolver) {
    const auto folder = resolve_app_local_data_dir(fixtures::test_app_handle("/data"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->string(), "/data/net.varnok.client");

    const auto missing = resolve_app_local_data_dir(fixtures::test_app_handle());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), RomExtractorError::io("unable to resolve AppLocalData dir: neither XDG_DATA_HOME nor "
                                                     "HOME names an absolute folder"));
}

}  // namespace
}  // namespace varnok
