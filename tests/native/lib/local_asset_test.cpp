/*
 * Checks how a local-asset URI becomes a file under the ROM cache root, and what response the
 * request handler builds from it. A fixture lays out a real folder tree with files, links and
 * decoys in a temporary home. Tables of cases then run the resolver on it and expect one of three
 * outcomes: a path with its MIME type, a refusal, or an I/O error. Byte-wise decoding and the MIME
 * lookup are also tested alone, as functions of their input text. The last tests send whole
 * requests through an app handle, from which the data folder is derived, and check status, body
 * and headers.
 */
#include "lib/local_asset.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "lib/command_test_support.hpp"
#include "lib/local_asset_resolver.hpp"
#include "lib/rom_source.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/pipeline_test_support.hpp"

namespace varnok {
namespace {

namespace fs = std::filesystem;
using command_test::write_bytes;

// Holds a zero byte and 0xFF on purpose: a body cut at a NUL or converted as text would no longer
// compare equal.
const Bytes kSprite{'R', 'I', 'F', 'F', 0x01, 0x00, 0xFF};

// A cache with a few files, folders and links, and a file next to the cache that must stay out of reach.
class LocalAssetTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a file or pipe added by one test is
    // not seen by the next. The links come last because the root folder has to exist before a link
    // can be placed in it.
    LocalAssetTest() {
        write_bytes(root() / "sprites/battle/25_front.webp", kSprite);
        write_bytes(root() / "audio/cries/25.wav", Bytes{'W'});
        write_bytes(root() / "cache-lock.json", Bytes{'{', '}'});
        write_bytes(root() / "maps/velmora/UPPER.WEBP", Bytes{'U'});
        write_bytes(root() / "with space.webp", Bytes{'S'});
        // These two names are a pair. "%C3%A9.webp" decodes to two characters, whose UTF-8 form is
        // C3 83 C2 A9, so it has to select the second file and not this one.
        write_bytes(root() / "\xC3\xA9.webp", Bytes{'e'});          // "é" in UTF-8
        write_bytes(root() / "\xC3\x83\xC2\xA9.webp", Bytes{'A'});  // "Ã©": the bytes C3 A9 as two characters
        write_bytes(root() / ".webp", Bytes{'H'});
        // A percent sign without two hex digits after it stays literal, so these names can be
        // requested as they are.
        for (const char* name : {"a%zz.webp", "a%.webp", "a%2"}) write_bytes(root() / name, Bytes{'%'});
        write_bytes(base() / "secret.json", Bytes{'s'});
        // One level above the root, where "../secret.json" would lead. The file exists, so a
        // resolver that let the step through would find something to serve instead of merely
        // failing.
        write_bytes(base() / "rom-cache/secret.json", Bytes{'s'});
        // Target of the "sibling" link. Containment has to be judged by whole path components: a
        // plain string-prefix test would accept a neighbour whose name only extends the root's
        // name.
        write_bytes(base() / "rom-cache/v10/sibling.webp", Bytes{'v'});
        fs::create_directory_symlink(base(), root() / "escape");
        fs::create_symlink(base() / "secret.json", root() / "secret-link.json");
        // A relative link target is read from the folder that holds the link, so this leads from
        // the root to its neighbour v10.
        fs::create_directory_symlink("../v10", root() / "sibling");
        // This link stays inside the cache and is therefore served. Its .bin extension differs
        // from the target's, which shows whose extension decides the MIME type.
        fs::create_symlink("sprites/battle/25_front.webp", root() / "alias.bin");
    }

    // Goes through the same lookup on the same app handle that the handler tests pass on, so the
    // files are written where the handler will look.
    fs::path base() const { return *resolve_app_local_data_dir(app_); }
    fs::path root() const { return cache_root(base()); }

    // Must stay declared before app_, whose initializer reads home_.path(); members are
    // initialized in declaration order.
    pipeline_test::TempDir home_;
    platform::AppHandle app_ = fixtures::test_app_handle(home_.path());
};

// ---- The resolver ----

enum class Outcome { Served, Refused, Unavailable };

struct ResolveCase {
    // Becomes the suffix of the test name, so it must be unique within its table and use only
    // characters GoogleTest accepts there.
    std::string name;
    std::string uri;
    Outcome outcome;
    std::string detail;  // Served: the file under the root and then its MIME type after a "|";
                         // Refused: the text carried; Unavailable: the start of the message
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of a byte
// dump of the struct.
void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface because LocalAssetTest already derives from Test; TestWithParam would
// bring in a second Test base.
class ResolveTest : public LocalAssetTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveTest, Resolves) {
    const auto& c = GetParam();
    const auto result = resolve_local_asset(base(), c.uri);
    switch (c.outcome) {
        case Outcome::Served: {
            // The ASSERT forms leave the test at once, so the result is not dereferenced below
            // when it holds an error, and in the other branches error() is not read from a
            // success.
            ASSERT_TRUE(result) << rom_error_display(result.error());
            // Splits at the first bar. For "audio/cries/25.wav|audio/wav" bar is 18, so the first
            // 18 characters are the file and everything from index 19 is the MIME type.
            const auto bar = c.detail.find('|');
            // The expected path is made canonical because the resolver returns the path with links
            // followed; this also covers a temporary folder that is itself reached through a link.
            EXPECT_EQ(result->path, fs::canonical(root() / c.detail.substr(0, bar)));
            EXPECT_EQ(result->mime_type, c.detail.substr(bar + 1));
            break;
        }
        case Outcome::Refused:
            ASSERT_FALSE(result) << result->path;
            // Compares the whole error, so the carried text counts too. It shows which step
            // refused the URI.
            EXPECT_EQ(result.error(), RomExtractorError::path_traversal_blocked(c.detail));
            break;
        case Outcome::Unavailable:
            ASSERT_FALSE(result) << result->path;
            ASSERT_EQ(result.error().kind(), RomExtractorError::Kind::Io) << rom_error_display(result.error());
            // Only the start is compared, which leaves the rest of the message open.
            EXPECT_TRUE(result.error().text().starts_with(c.detail)) << result.error().text();
            break;
    }
}

const std::string kSpritePath = "sprites/battle/25_front.webp";
// Ends with a slash, so cases append a relative path. Adding another leading slash produces the
// repeated separators that some cases want.
const std::string kLocal = "local-asset://localhost/";

// The path is decoded once and only then split, so "%2F" works as a separator and "a%25zz.webp"
// names the file "a%zz.webp". Query and fragment are dropped first. The host is free for the
// local-asset scheme, while http and https need local-asset.localhost in any letter case. For
// "alias.bin" the expected MIME type is image/webp, since it is taken from the link's target.
INSTANTIATE_TEST_SUITE_P(
    Served, ResolveTest,
    ::testing::Values(
        ResolveCase{"LocalAssetForm", kLocal + kSpritePath, Outcome::Served, kSpritePath + "|image/webp"},
        ResolveCase{"HttpForm", "http://local-asset.localhost/" + kSpritePath, Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"HttpsForm", "https://local-asset.localhost/" + kSpritePath, Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"AnyHost", "local-asset://anything/" + kSpritePath, Outcome::Served, kSpritePath + "|image/webp"},
        ResolveCase{"NoHost", "local-asset:" + kSpritePath, Outcome::Served, kSpritePath + "|image/webp"},
        ResolveCase{"EmptyHost", "local-asset:///" + kSpritePath, Outcome::Served, kSpritePath + "|image/webp"},
        ResolveCase{"Cry", kLocal + "audio/cries/25.wav", Outcome::Served, "audio/cries/25.wav|audio/wav"},
        ResolveCase{"Manifest", kLocal + "cache-lock.json", Outcome::Served, "cache-lock.json|application/json"},
        ResolveCase{"CapitalExtension", kLocal + "maps/velmora/UPPER.WEBP", Outcome::Served,
                    "maps/velmora/UPPER.WEBP|application/octet-stream"},
        ResolveCase{"OnlyALeadingDot", kLocal + ".webp", Outcome::Served, ".webp|application/octet-stream"},
        ResolveCase{"QueryAndFragmentIgnored", kLocal + kSpritePath + "?v=2#top", Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"EncodedSlashes", kLocal + "sprites%2Fbattle%2f25_front.webp", Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"RepeatedSeparators", kLocal + "//sprites//battle///25_front.webp", Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"EncodedBlank", kLocal + "with%20space.webp", Outcome::Served, "with space.webp|image/webp"},
        ResolveCase{"EachDecodedByteIsOneCharacter", kLocal + "%C3%A9.webp", Outcome::Served,
                    "\xC3\x83\xC2\xA9.webp|image/webp"},
        ResolveCase{"LinkInsideTheCacheNamesItsTarget", kLocal + "alias.bin", Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"LoopbackHostInCapitals", "http://LOCAL-ASSET.localhost/" + kSpritePath, Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"LoopbackHostInMixedCase", "https://Local-Asset.LocalHost/" + kSpritePath, Outcome::Served,
                    kSpritePath + "|image/webp"},
        ResolveCase{"PercentBeforeNonHexDigits", kLocal + "a%zz.webp", Outcome::Served, "a%zz.webp|image/webp"},
        ResolveCase{"PercentBeforeADot", kLocal + "a%.webp", Outcome::Served, "a%.webp|image/webp"},
        ResolveCase{"PercentAndOneDigitAtTheEnd", kLocal + "a%2", Outcome::Served,
                    "a%2|application/octet-stream"},
        ResolveCase{"EscapedPercent", "http://local-asset.localhost/a%25zz.webp", Outcome::Served,
                    "a%zz.webp|image/webp"}),
    [](const auto& info) { return info.param.name; });

// The carried text follows the order of the checks. Dots, backslashes and raw NULs are looked for
// in the entire URI, host and query included, and report it unchanged; hence even "a..b.webp" is
// refused. A wrong scheme or host reports a message. Later checks report the decoded path, so
// "c%3A/x.webp" gives "c:/x.webp". Strings with a NUL need an explicit length, such as 15 + 1 + 5
// = 21 for the EncodedNul text, because construction from a literal stops at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Refused, ResolveTest,
    ::testing::Values(
        ResolveCase{"DotDot", kLocal + "../secret.json", Outcome::Refused, kLocal + "../secret.json"},
        ResolveCase{"DotDotInAName", kLocal + "sprites/a..b.webp", Outcome::Refused, kLocal + "sprites/a..b.webp"},
        ResolveCase{"DotDotInTheQuery", kLocal + kSpritePath + "?x=..", Outcome::Refused,
                    kLocal + kSpritePath + "?x=.."},
        ResolveCase{"DotDotInTheHost", "local-asset://a..b/" + kSpritePath, Outcome::Refused,
                    "local-asset://a..b/" + kSpritePath},
        ResolveCase{"EncodedDots", kLocal + "%2e%2e/secret.json", Outcome::Refused, kLocal + "%2e%2e/secret.json"},
        ResolveCase{"EncodedDotsInCapitals", kLocal + "%2E%2E/secret.json", Outcome::Refused,
                    kLocal + "%2E%2E/secret.json"},
        ResolveCase{"OneEncodedDot", kLocal + ".%2E/secret.json", Outcome::Refused, kLocal + ".%2E/secret.json"},
        ResolveCase{"EncodedBackslash", kLocal + "a%5cb.webp", Outcome::Refused, kLocal + "a%5cb.webp"},
        ResolveCase{"EncodedBackslashInCapitals", kLocal + "a%5Cb.webp", Outcome::Refused, kLocal + "a%5Cb.webp"},
        ResolveCase{"SchemeInCapitalsStillChecked", "LOCAL-ASSET://LOCALHOST/%2E%2E", Outcome::Refused,
                    "LOCAL-ASSET://LOCALHOST/%2E%2E"},
        ResolveCase{"RawBackslash", kLocal + "sprites\\battle\\25_front.webp", Outcome::Refused,
                    kLocal + "sprites\\battle\\25_front.webp"},
        ResolveCase{"RawNul", kLocal + std::string("a\0b.webp", 8), Outcome::Refused,
                    kLocal + std::string("a\0b.webp", 8)},
        ResolveCase{"EncodedNul", kLocal + "cache-lock.json%00.webp", Outcome::Refused,
                    std::string("cache-lock.json\0.webp", 21)},
        ResolveCase{"NotAUrl", "sprites/battle/25_front.webp", Outcome::Refused, "sprites/battle/25_front.webp"},
        ResolveCase{"FileScheme", "file://" + kSpritePath, Outcome::Refused,
                    "unexpected scheme/host in file://" + kSpritePath},
        ResolveCase{"HttpOtherHost", "http://localhost/" + kSpritePath, Outcome::Refused,
                    "unexpected scheme/host in http://localhost/" + kSpritePath},
        ResolveCase{"HttpLookalikeHost", "https://local-asset.localhost.example/" + kSpritePath, Outcome::Refused,
                    "unexpected scheme/host in https://local-asset.localhost.example/" + kSpritePath},
        ResolveCase{"OtherSchemeLoopbackHost", "ftp://local-asset.localhost/" + kSpritePath, Outcome::Refused,
                    "unexpected scheme/host in ftp://local-asset.localhost/" + kSpritePath},
        ResolveCase{"EmptyPath", kLocal, Outcome::Refused, ""},
        ResolveCase{"NoPath", "local-asset://localhost", Outcome::Refused, ""},
        ResolveCase{"EncodedRoot", kLocal + "%2Fetc%2Fpasswd", Outcome::Refused, "/etc/passwd"},
        ResolveCase{"EncodedRootAfterSlashes", kLocal + "/%2f" + "etc/passwd", Outcome::Refused, "/etc/passwd"},
        ResolveCase{"DriveLetter", kLocal + "C:/Windows/win.ini", Outcome::Refused, "C:/Windows/win.ini"},
        ResolveCase{"EncodedDriveLetter", kLocal + "c%3A/x.webp", Outcome::Refused, "c:/x.webp"},
        ResolveCase{"LinkToAFolderOutside", kLocal + "escape/secret.json", Outcome::Refused, "escape/secret.json"},
        ResolveCase{"LinkToAFileOutside", kLocal + "secret-link.json", Outcome::Refused, "secret-link.json"},
        ResolveCase{"LinkToASiblingWithTheSamePrefix", kLocal + "sibling/sibling.webp", Outcome::Refused,
                    "sibling/sibling.webp"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Unavailable, ResolveTest,
    ::testing::Values(
        ResolveCase{"MissingFile", kLocal + "sprites/battle/26_front.webp", Outcome::Unavailable, "asset not found: "},
        ResolveCase{"FirstSegmentIsTheHost", "local-asset://" + kSpritePath, Outcome::Unavailable, "asset not found: "},
        ResolveCase{"Utf8NameDoesNotMatch", kLocal + "%C3%83%C2%A9.webp", Outcome::Unavailable, "asset not found: "},
        // Decoded once only: what is left is an ordinary (missing) name, never a step up.
        ResolveCase{"DoubleEncodedDots", kLocal + "%252e%252e%252fsecret.json", Outcome::Unavailable,
                    "asset not found: "},
        ResolveCase{"OverlongDots", kLocal + "%c0%ae%c0%ae/secret.json", Outcome::Unavailable, "asset not found: "},
        ResolveCase{"FullWidthDots", kLocal + "%EF%BC%8E%EF%BC%8E/secret.json", Outcome::Unavailable,
                    "asset not found: "}),
    [](const auto& info) { return info.param.name; });

// The "app" folder is never created, so the root cannot be resolved. The full message is compared,
// including the system's wording for a missing path.
TEST(ResolveWithoutCacheTest, AMissingCacheFolderIsUnavailable) {
    pipeline_test::TempDir home;
    const auto result = resolve_local_asset(home.path() / "app", "local-asset://localhost/cache-lock.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), RomExtractorError::io("rom-cache root unavailable: No such file or directory"));
}

// The cache is missing here as well, yet the error is a refusal: "%2Fetc" decodes to the absolute
// path "/etc" and is rejected before the missing root can be noticed.
TEST(ResolveWithoutCacheTest, PathChecksComeBeforeTheDisk) {
    pipeline_test::TempDir home;
    const auto result = resolve_local_asset(home.path() / "app", "local-asset://localhost/%2Fetc");
    EXPECT_EQ(result.error(), RomExtractorError::path_traversal_blocked("/etc"));
}

struct DecodeCase {
    std::string encoded;
    std::string decoded;
};

class PercentDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Each resulting byte is taken as the character with that code and written as UTF-8, so values
// from 0x80 up take two bytes: "%e9" is U+00E9 and comes out as C3 A9.
TEST_P(PercentDecodeTest, DecodesByteWise) {
    EXPECT_EQ(percent_decode_bytewise(GetParam().encoded), GetParam().decoded);
}

// In "%%41" the first percent is not followed by two hex digits and stays, then "%41" gives "A".
// Decoding is not repeated, so "%2541" ends as "%41". Raw bytes above 0x7F are widened just like
// escaped ones. The NUL result needs the counted constructor, since a literal would give an empty
// string.
INSTANTIATE_TEST_SUITE_P(Cases, PercentDecodeTest,
                         ::testing::Values(DecodeCase{"plain/name.webp", "plain/name.webp"},
                                           DecodeCase{"%41%62%2F", "Ab/"}, DecodeCase{"a%zz", "a%zz"},
                                           DecodeCase{"a%", "a%"}, DecodeCase{"a%4", "a%4"}, DecodeCase{"%%41", "%A"},
                                           DecodeCase{"%2541", "%41"}, DecodeCase{"%e9", "\xC3\xA9"},
                                           DecodeCase{"%C3%A9", "\xC3\x83\xC2\xA9"},
                                           DecodeCase{"\xC3\xA9", "\xC3\x83\xC2\xA9"}, DecodeCase{"%FF", "\xC3\xBF"},
                                           DecodeCase{"%80", "\xC2\x80"}, DecodeCase{"%00", std::string(1, '\0')}));

struct MimeCase {
    std::string file;
    std::string mime;
};

class MimeTypeTest : public ::testing::TestWithParam<MimeCase> {};

TEST_P(MimeTypeTest, FollowsTheExtensionExactly) { EXPECT_EQ(local_asset_mime_type(GetParam().file), GetParam().mime); }

// Only the last extension counts, in exact letter case: "a.b.json" is JSON, "1.wav.bak" is not
// audio. A name that is nothing but ".json" has no extension. A non-UTF-8 extension must fall back
// to the default type as well.
INSTANTIATE_TEST_SUITE_P(Cases, MimeTypeTest,
                         ::testing::Values(MimeCase{"/c/1.wav", "audio/wav"}, MimeCase{"/c/1_front.webp", "image/webp"},
                                           MimeCase{"/c/oam-metadata.json", "application/json"},
                                           MimeCase{"/c/a.b.json", "application/json"},
                                           MimeCase{"/c/1.WAV", "application/octet-stream"},
                                           MimeCase{"/c/1.wav.bak", "application/octet-stream"},
                                           MimeCase{"/c/noextension", "application/octet-stream"},
                                           MimeCase{"/c/.json", "application/octet-stream"},
                                           MimeCase{"/c/name.", "application/octet-stream"},
                                           MimeCase{"/c/name.\xFF", "application/octet-stream"}));

// ---- The handler ----

LocalAssetResponse get(const platform::AppHandle& app, std::string uri) {
    return handle_local_asset_request(app, {"GET", std::move(uri), {}, {}});
}

// Response bodies are bytes, so expected texts are converted before the comparison.
Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST_F(LocalAssetTest, ServesTheFileWithItsTypeAndTheThreeHeadersInOrder) {
    for (const auto& uri : {kLocal + kSpritePath, "http://local-asset.localhost/" + kSpritePath}) {
        const auto response = get(app_, uri);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, kSprite);
        // The list is compared as a whole, so order, spelling and the absence of further headers
        // all matter. The max-age is one year: 365 * 86400 = 31536000 seconds.
        const platform::HeaderList expected{{"content-type", "image/webp"},
                                            {"access-control-allow-origin", "*"},
                                            {"cache-control", "public, max-age=31536000, immutable"}};
        EXPECT_EQ(response.headers, expected);
    }
    // Relies on content-type being the first header, as the comparison above requires.
    EXPECT_EQ(get(app_, kLocal + "audio/cries/25.wav").headers.front().second, "audio/wav");
}

struct StatusCase {
    std::string name;
    std::string path;  // after kLocal
    std::uint16_t status;
    std::string body;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class HandlerStatusTest : public LocalAssetTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HandlerStatusTest, AnswersWithoutHeaders) {
    const auto& c = GetParam();
    const auto response = get(app_, kLocal + c.path);
    EXPECT_EQ(response.status, c.status);
    // The body is a fixed phrase; the path or URI carried by the resolver's error does not reach
    // the client here.
    EXPECT_EQ(response.body, text_bytes(c.body));
    // No headers also means no cache-control, so a failure is not marked as immutable for a year
    // the way a served file is.
    EXPECT_TRUE(response.headers.empty());
}

// A resolver refusal maps to 403 and a missing file to 404 "Asset unavailable". A folder does
// resolve, being an existing path inside the root, but is not a regular file and gets 404 with the
// different text "Asset not found".
INSTANTIATE_TEST_SUITE_P(Cases, HandlerStatusTest,
                         ::testing::Values(StatusCase{"Traversal", "../secret.json", 403, "Forbidden path"},
                                           StatusCase{"EmptyPath", "", 403, "Forbidden path"},
                                           StatusCase{"LinkOutside", "escape/secret.json", 403, "Forbidden path"},
                                           StatusCase{"MissingFile", "nope.webp", 404, "Asset unavailable"},
                                           StatusCase{"Folder", "sprites/battle", 404, "Asset not found"},
                                           StatusCase{"FolderWithSlash", "sprites/", 404, "Asset not found"}),
                         [](const auto& info) { return info.param.name; });

// A blocking open of a pipe for reading waits until a writer appears, and none does here. The
// handler has to recognise the file type without such an open, or this test would hang instead of
// failing.
TEST_F(LocalAssetTest, APipeInTheCacheIsNotReadAndDoesNotStallTheHandler) {
    ASSERT_EQ(::mkfifo((root() / "stuck.webp").c_str(), 0600), 0);
    const auto response = get(app_, kLocal + "stuck.webp");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, text_bytes("Asset not found"));
}

// The app handle has a home but no cache in it. The resolver's I/O error for the missing root
// gives the same answer as a single missing file.
TEST(LocalAssetHandlerTest, BeforeTheFirstBakeEveryRequestIsUnavailable) {
    pipeline_test::TempDir home;
    const auto app = fixtures::test_app_handle(home.path());
    const auto response = get(app, kLocal + kSpritePath);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, text_bytes("Asset unavailable"));
}

// An app handle made without a home has no local data folder to resolve. The "../x" request also
// expects 500, not 403, which fixes the order: the folder is looked up before the URI is examined.
TEST(LocalAssetHandlerTest, WithoutTheLocalDataFolderEveryRequestIs500WithTheDisplayText) {
    const auto app = fixtures::test_app_handle();
    // The expected body is derived from the same lookup the handler depends on, and the next check
    // pins its fixed beginning, so the variable tail need not be spelled out.
    const auto expected = rom_error_display(resolve_app_local_data_dir(app).error());
    EXPECT_TRUE(expected.starts_with("I/O stream failure: unable to resolve AppLocalData dir: ")) << expected;
    for (const auto& uri : {kLocal + kSpritePath, kLocal + "../x"}) {
        const auto response = get(app, uri);
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.body, text_bytes(expected));
        EXPECT_TRUE(response.headers.empty());
    }
}

}  // namespace
}  // namespace varnok
