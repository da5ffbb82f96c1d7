/*
 * Pins the fixed settings that create_app_context puts into an AppContext, then the content
 * security policy functions on their own. The settings are read through context(), which passes an
 * empty asset table, so they do not depend on any front end; the thread-body test passes its own
 * table to check that ownership is handed over.
 */
#include <gtest/gtest.h>

#include "config/app_context.hpp"
#include "config/content_security_policy.hpp"

namespace varnok {
namespace {

AppContext context() { return create_app_context(std::make_unique<EmbeddedAssetTable>()); }

TEST(AppContext, CarriesTheIdentityAndPackageInformation) {
    const AppContext c = context();
    EXPECT_EQ(c.product_name, "game-varnok");
    EXPECT_EQ(c.version, "0.1.0");
    EXPECT_EQ(c.identifier, "net.varnok.client");
    EXPECT_EQ(c.package.name, "game-varnok");
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(c.package.version, (SemanticVersion{0, 1, 0}));
    EXPECT_EQ(c.package.authors, "");
    EXPECT_EQ(c.package.package_name, "game-varnok-client");
    EXPECT_EQ(c.package.description,
              "game-varnok Ferry v1 cross-platform empty-shell client & local ROM extractor");
    EXPECT_EQ(c.package.description.size(), 76U);
}

TEST(AppContext, HasOneWindowMain) {
    const AppContext c = context();
    ASSERT_EQ(c.windows.size(), 1U);
    const WindowConfig& w = c.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "game-varnok");
    EXPECT_EQ(w.inner_width, 1280.0);
    EXPECT_EQ(w.inner_height, 720.0);
}

TEST(AppContext, CarriesBuildAndBundleSettingsAndTheIcon) {
    const AppContext c = context();
    EXPECT_EQ(c.build.front_end_dist, "../dist");
    EXPECT_EQ(c.build.dev_url.host, "127.0.0.1");
    EXPECT_TRUE(c.build.dev_url.text.ends_with(":5173"));
    EXPECT_EQ(c.bundle.icon, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                         "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_EQ(c.plugins, nlohmann::json::object());
    ASSERT_EQ(c.default_window_icon.png_images.size(), 2U);
    for (const auto png : c.default_window_icon.png_images) {
        // The size check covers the slice below: a PNG file opens with a non-letter byte and then
        // the letters PNG at offsets 1 to 3.
        ASSERT_GT(png.size(), 8U);
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    }
}

TEST(AppContext, TheThreadBodyBuildsTheSameRecordAndTakesTheTable) {
    auto table = std::make_unique<EmbeddedAssetTable>();
    // Taken before the move empties table; equal pointers afterwards show that the same object was
    // passed on and not rebuilt.
    const EmbeddedAssetTable* raw = table.get();
    const AppContext c = app_context_thread_main(std::move(table));
    EXPECT_EQ(c.assets.get(), raw);
    EXPECT_EQ(c.permissions.size(), 100U);
}

TEST(ContentSecurityPolicy, IsTheFixedTextInDirectiveOrder) {
    const std::string text = csp_text(context().csp);
    EXPECT_EQ(text,
              "default-src 'self' local-asset: http://local-asset.localhost; script-src 'self'; connect-src 'self' "
              "local-asset: http://local-asset.localhost http: ws: https: wss:; img-src 'self' local-asset: "
              "http://local-asset.localhost data: blob:; media-src 'self' local-asset: http://local-asset.localhost "
              "blob:; style-src 'self' 'unsafe-inline'");
    EXPECT_EQ(text.size(), 333U);
    std::vector<std::string> names;
    // Binding the range to a data member of the temporary keeps the whole context alive during the
    // loop.
    for (const auto& d : context().csp) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"default-src", "script-src", "connect-src", "img-src", "media-src",
                                               "style-src"}));
}

TEST(ContentSecurityPolicy, PagePoliciesAddSourcesToScriptAndStyle) {
    const std::vector<std::string> scripts{"'sha256-a'", "'nonce-b'"};
    const std::vector<std::string> styles{"'nonce-c'"};
    const auto policy = page_policy(front_end_content_security_policy(), scripts, styles);
    // Index 1 is script-src and 5 is style-src in the order pinned above. New sources go behind
    // the existing ones, and the size shows that no directive is added.
    EXPECT_EQ(policy[1].sources, (std::vector<std::string>{"'self'", "'sha256-a'", "'nonce-b'"}));
    EXPECT_EQ(policy[5].sources, (std::vector<std::string>{"'self'", "'unsafe-inline'", "'nonce-c'"}));
    EXPECT_EQ(policy.size(), 6U);
}

TEST(ContentSecurityPolicy, HashAndNonceSourcesHaveThePolicyForm) {
    // SHA-256 of the empty text.
    EXPECT_EQ(csp_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    // 53 characters: two quotes, the 7 of sha256- and 44 of base64 for a 32-byte digest, whatever
    // the input length.
    EXPECT_EQ(csp_hash_source("x").size(), 53U);
    const auto a = csp_nonce_source();
    const auto b = csp_nonce_source();
    ASSERT_TRUE(a && b);
    // Two calls must differ, since a nonce that repeats could be predicted.
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(a->starts_with("'nonce-") && a->ends_with("'"));
}

}  // namespace
}  // namespace varnok
