/*
 * Opens real files through URLs, as a caller of the file-system service would: the text is parsed
 * first and the resulting URL is then opened read-only. The fixture makes a folder holding one
 * small file for each test and removes it afterwards. Failures are compared by their exact text,
 * so the wording of the service, the system and GLib is part of what is checked.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.hpp"
#include "platform/url.hpp"

namespace varnok::platform {
namespace {

class FileSystemServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("varnok-fs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The space in the name makes the URL need %20, so opening works only if the path is
        // decoded.
        std::ofstream(folder_ / "a b.nds") << "ROM";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::expected<OpenFile, std::string> open(const std::string& text) const {
        auto url = parse_url(text);
        // The prefix sets a parse failure apart from a refusal by the service, so a case expecting
        // the service's text cannot pass on a URL that did not parse.
        if (!url) return std::unexpected("parse: " + url.error());
        return FileSystemService{}.open_read_only(*url);
    }

    std::filesystem::path folder_;
};

TEST_F(FileSystemServiceTest, OpensLocalFileUrlsReadOnly) {
    for (const std::string& url :
         {"file://" + folder_.string() + "/a%20b.nds", "file://localhost" + folder_.string() + "/a%20b.nds"}) {
        auto file = open(url);
        ASSERT_TRUE(file) << url << ": " << file.error();
        char bytes[4] = {};
        // The file holds three bytes and the buffer has room for four, so 3 means the whole file
        // was read.
        EXPECT_EQ(::read(file->get(), bytes, sizeof bytes), 3);
        EXPECT_EQ(::write(file->get(), "x", 1), -1);  // not open for writing
    }
}

// Opening a pipe for reading normally blocks until a writer appears. None ever does here, so a
// blocking open would hang the test.
TEST_F(FileSystemServiceTest, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    const auto fifo = folder_ / "pipe.nds";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/null")}) {
        auto file = open("file://" + path);
        ASSERT_FALSE(file) << path;
        EXPECT_EQ(file.error(), "\"" + path + "\" is not a regular file");
    }
    // What is opened reads as usual, waiting for data.
    auto file = open("file://" + folder_.string() + "/a%20b.nds");
    ASSERT_TRUE(file) << file.error();
    // The descriptor handed out must not have the non-blocking flag set, even if opening made use
    // of it.
    EXPECT_EQ(::fcntl(file->get(), F_GETFL) & O_NONBLOCK, 0);
}

struct RefusedUrl {
    std::string url;
    std::string error;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RefusedFileUrl : public FileSystemServiceTest, public ::testing::WithParamInterface<RefusedUrl> {};

TEST_P(RefusedFileUrl, FailsWithTheServicesText) {
    auto file = open(GetParam().url);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), GetParam().error);
}

// A directory gets the system's own text, not the "is not a regular file" one. In the last case
// %2F is an escaped slash, which would turn into a path separator if decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileUrl,
    ::testing::Values(
        RefusedUrl{"content://com.android.providers/document/7",
                   "unsupported URL scheme \"content\": only file URLs can be opened"},
        RefusedUrl{"http://localhost/x.nds", "unsupported URL scheme \"http\": only file URLs can be opened"},
        RefusedUrl{"file://server/share/x.nds", "network share \"server\" is not supported: only local files can be opened"},
        RefusedUrl{"file:///no/such/file.nds", "No such file or directory"},
        RefusedUrl{"file:///tmp", "Is a directory"},
        RefusedUrl{"file:///tmp/%2Fx", "The URI “file:///tmp/%2Fx” contains invalidly escaped characters"}));

TEST(Url, ParsesSchemeHostAndEncodedPath) {
    const auto url = parse_url("file://localhost/roms/a%20b.gba");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "file");
    EXPECT_EQ(url->host, "localhost");
    EXPECT_EQ(url->path, "/roms/a%20b.gba");
    EXPECT_FALSE(parse_url("file://[bad/x"));
    EXPECT_FALSE(parse_url(std::string_view("file:///a\0b", 11)));
    // Parsed by GLib but not printable by it: refused, not a crash.
    EXPECT_FALSE(parse_url("p:/.//"));
}

}  // namespace
}  // namespace varnok::platform
