/*
 * Checks how a request path becomes a response: which file or fallback answers, with which type,
 * and with which policy on pages. SyntheticFrontEnd compresses a few files and lays them out by
 * build_perfect_hash, and its context() gives the table to create_app_context, so serve_app_asset
 * runs against known content. The CompiledFrontEnd tests then go the same way with the embedded
 * table, where they mostly compare entries with each other and with the injected scripts instead
 * of fixed text.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <regex>

#include "config/app_context.hpp"
#include "config/asset_serving.hpp"
#include "config/perfect_hash.hpp"
#include "platform/injected_scripts.hpp"

namespace varnok {
namespace {

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes brotli(const Bytes& input) {
    Bytes out(BrotliEncoderMaxCompressedSize(input.size()) + 16);
    // Goes in as the capacity and comes out as the number of bytes written, to which the buffer is
    // then cut.
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, input.size(), input.data(), &size, out.data()));
    out.resize(size);
    return out;
}

// Returns the first header whose name matches exactly, case included. The marker tells a missing
// header from an empty one.
std::string header(const platform::SchemeResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) return value;
    }
    return "(none)";
}

// A small front end built the way the generator builds the real one.
class SyntheticFrontEnd {
public:
    // Paths must differ from each other: equal keys hash to the same slot, so no layout could
    // separate them.
    explicit SyntheticFrontEnd(std::vector<std::pair<std::string, std::string>> files) : files_(std::move(files)) {
        std::vector<std::string_view> keys;
        for (const auto& [path, content] : files_) {
            keys.push_back(path);
            streams_.push_back(brotli(bytes(content)));
        }
        const auto layout = build_perfect_hash(keys);
        seeds_ = layout->seeds;
        // Entries go in slot order, not in file order: key_of_slot[s] is the index of the file
        // whose path hashes to slot s, which lets a lookup go from slot to entry.
        for (const std::size_t i : layout->key_of_slot) {
            const bool page = files_[i].first == "/index.html";
            assets_.push_back({files_[i].first, streams_[i], files_[i].second.size(),
                               page ? std::span<const std::string_view>(kPageHashes) : std::span<const std::string_view>()});
        }
    }

    AppContext context() const {
        return create_app_context(std::make_unique<EmbeddedAssetTable>(
            assets_, seeds_, std::vector<std::string>{"'sha256-global1'", "'sha256-global2'"}));
    }

    static constexpr std::string_view kPageHashes[] = {"'sha256-page'"};

private:
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<Bytes> streams_;
    std::vector<EmbeddedAsset> assets_;
    std::vector<std::uint32_t> seeds_;
};

const SyntheticFrontEnd& front_end() {
    // Static, so the files, streams and seeds behind each context live until the program ends.
    static const SyntheticFrontEnd instance({{"/index.html", "<!doctype html><div id=\"root\"></div>"},
                                             {"/about.html", "about"},
                                             {"/guide/index.html", "guide"},
                                             {"/assets/index-Ab1.js", "console.log(1);"},
                                             {"/assets/a b.css", "body{}"}});
    return instance;
}

struct KeyCase {
    std::string request;
    std::string key;
};

class AppAssetKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AppAssetKey, FollowsTheServingRule) { EXPECT_EQ(app_asset_key(GetParam().request), GetParam().key); }

// One slash is taken off each end, so //twice// keeps /twice/, and an empty rest becomes
// index.html. Escapes are decoded even to a slash (%2F), while malformed ones such as %zz or a
// lone % stay as written.
INSTANTIATE_TEST_SUITE_P(Cases, AppAssetKey,
                         ::testing::Values(KeyCase{"/", "index.html"}, KeyCase{"", "index.html"},
                                           KeyCase{"/assets/index-Ab1.js", "assets/index-Ab1.js"},
                                           KeyCase{"/guide/", "guide"}, KeyCase{"/a%20b%2Fc", "a b/c"},
                                           KeyCase{"/100%", "100%"}, KeyCase{"/%zz%4", "%zz%4"},
                                           KeyCase{"//twice//", "/twice/"}));

struct RouteCase {
    std::string request;
    std::string body;
};

class AppAssetRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AppAssetRoute, AnswersTheFileOrItsFallback) {
    const AppContext context = front_end().context();
    const auto response = serve_app_asset(context, GetParam().request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), GetParam().body);
}

// /about reaches /about.html and /guide reaches /guide/index.html. A path with no such file
// answers the root page with status 200, even for a missing script, so routes handled inside the
// page can be opened directly.
INSTANTIATE_TEST_SUITE_P(Cases, AppAssetRoute,
                         ::testing::Values(RouteCase{"/", "<!doctype html><div id=\"root\"></div>"},
                                           RouteCase{"/lobby/world", "<!doctype html><div id=\"root\"></div>"},
                                           RouteCase{"/assets/missing.js", "<!doctype html><div id=\"root\"></div>"},
                                           RouteCase{"/about", "about"}, RouteCase{"/about/", "about"},
                                           RouteCase{"/guide", "guide"}, RouteCase{"/assets/a%20b.css", "body{}"},
                                           RouteCase{"/assets/index-Ab1.js", "console.log(1);"}));

TEST(AppAssetServing, ScriptsAndStylesCarryTheirTypeAndNoPolicy) {
    const AppContext context = front_end().context();
    const auto script = serve_app_asset(context, "/assets/index-Ab1.js");
    EXPECT_EQ(header(script, "content-type"), "text/javascript");
    EXPECT_EQ(header(script, "content-security-policy"), "(none)");
    EXPECT_EQ(header(serve_app_asset(context, "/assets/a b.css"), "content-type"), "text/css");
}

TEST(AppAssetServing, PagesCarryThePolicyWithHashesAndFreshNonces) {
    const AppContext context = front_end().context();
    const auto first = serve_app_asset(context, "/");
    EXPECT_EQ(header(first, "content-type"), "text/html");
    const std::string policy = header(first, "content-security-policy");
    // The match covers the whole policy, so order counts: existing sources, global hashes, page
    // hashes, then the nonce. Only script-src and style-src may differ from the fixed policy.
    const std::regex expected(
        "default-src 'self' local-asset: http://local-asset\\.localhost; "
        "script-src 'self' 'sha256-global1' 'sha256-global2' 'sha256-page' 'nonce-[A-Za-z0-9+/=]{24}'; "
        "connect-src 'self' local-asset: http://local-asset\\.localhost http: ws: https: wss:; "
        "img-src 'self' local-asset: http://local-asset\\.localhost data: blob:; "
        "media-src 'self' local-asset: http://local-asset\\.localhost blob:; "
        "style-src 'self' 'unsafe-inline' 'nonce-[A-Za-z0-9+/=]{24}'");
    EXPECT_TRUE(std::regex_match(policy, expected)) << policy;
    // The same page asked for twice must carry other nonces.
    EXPECT_NE(header(serve_app_asset(context, "/"), "content-security-policy"), policy);
    // A page without inline scripts adds only the global hashes and the nonce.
    const std::string about = header(serve_app_asset(context, "/about"), "content-security-policy");
    EXPECT_NE(about.find("script-src 'self' 'sha256-global1' 'sha256-global2' 'nonce-"), std::string::npos) << about;
}

TEST(AppAssetServing, WithoutAPageOrWithADamagedStreamItAnswersAnError) {
    const AppContext empty = create_app_context(std::make_unique<EmbeddedAssetTable>());
    // With no entries even the root fallback is missing, hence 404; the damaged table below has
    // its entry but cannot unpack it, hence 500.
    EXPECT_EQ(serve_app_asset(empty, "/").status, 404);

    static constexpr std::uint8_t kGarbage[] = {0xFF, 0xFF, 0xFF};
    static const EmbeddedAsset kDamaged[] = {{"/index.html", kGarbage, 10, {}}};
    static constexpr std::uint32_t kSeeds[] = {0};
    const AppContext damaged =
        create_app_context(std::make_unique<EmbeddedAssetTable>(kDamaged, kSeeds, std::vector<std::string>{}));
    EXPECT_EQ(serve_app_asset(damaged, "/").status, 500);
}

// Extensions are matched with case, a name that only starts with a dot has none, and a dot in a
// directory does not count.
TEST(AppAssetServing, MimeTypeFollowsTheExtension) {
    EXPECT_EQ(asset_mime_type("/index.html"), "text/html");
    EXPECT_EQ(asset_mime_type("/assets/window-Am3dx3X2.js"), "text/javascript");
    EXPECT_EQ(asset_mime_type("/assets/index-CKZTdUdv.css"), "text/css");
    EXPECT_EQ(asset_mime_type("/assets/logo.svg"), "image/svg+xml");
    EXPECT_EQ(asset_mime_type("/assets/font.woff2"), "font/woff2");
    EXPECT_EQ(asset_mime_type("/assets/UPPER.JS"), "application/octet-stream");
    EXPECT_EQ(asset_mime_type("/.hidden"), "application/octet-stream");
    EXPECT_EQ(asset_mime_type("/dir.d/noext"), "application/octet-stream");
}

// The front end compiled into this program.
class CompiledFrontEnd : public ::testing::Test {
protected:
    std::string body(const std::string& path) const {
        const auto response = serve_app_asset(context_, path);
        return std::string(response.body.begin(), response.body.end());
    }
    AppContext context_ = create_app_context(compiled_asset_table());
};

TEST_F(CompiledFrontEnd, RootAndUnknownRoutesAnswerThePage) {
    const std::string page = body("/");
    EXPECT_NE(page.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_EQ(body("/no/such/route"), page);
    EXPECT_EQ(body("/index.html"), page);
}

TEST_F(CompiledFrontEnd, TheMainScriptIsServedDecompressedAsJavaScript) {
    std::smatch script;
    // Held in a variable because the match results point into this string.
    const std::string page = body("/");
    ASSERT_TRUE(std::regex_search(page, script, std::regex(R"re(src="(/assets/[^"]+\.js)")re")));
    const auto response = serve_app_asset(context_, script[1].str());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(header(response, "content-type"), "text/javascript");
    const auto* asset = context_.assets->find(script[1].str());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(response.body.size(), asset->size);
    EXPECT_LT(asset->brotli.size(), asset->size);
    // The page fallback also answers 200, so the missing doctype is what shows that the script
    // itself came back.
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()).find("<!doctype"), std::string::npos);
}

TEST_F(CompiledFrontEnd, EveryFileDecompressesAndIsFoundByItsPath) {
    ASSERT_FALSE(context_.assets->assets().empty());
    for (const auto& asset : context_.assets->assets()) {
        // Compares addresses: find must return the table's own entry, not merely an equal one.
        EXPECT_EQ(context_.assets->find(asset.path), &asset);
        const auto content = decompress_asset(asset);
        ASSERT_TRUE(content) << asset.path;
        EXPECT_EQ(content->size(), asset.size);
    }
    // An unknown path can hash to an occupied slot, so a near miss is refused only if the stored
    // path is compared too.
    EXPECT_EQ(context_.assets->find("/index.htm"), nullptr);
}

TEST_F(CompiledFrontEnd, GlobalHashesDigestTheInjectedScripts) {
    const auto& hashes = context_.assets->global_script_hashes();
    ASSERT_EQ(hashes.size(), 2U);
    ASSERT_EQ(platform::injected_scripts().size(), 2U);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        // Position matters as well as content. A hash that no longer fits its script would make
        // the policy block it.
        EXPECT_EQ(hashes[i], csp_hash_source(platform::injected_scripts()[i].text()));
        EXPECT_EQ(hashes[i].size(), 53U);
    }
    EXPECT_NE(platform::injected_scripts()[0].text().find("window.__FERRY__.invoke(cmd"), std::string::npos);
}

}  // namespace
}  // namespace varnok
