/*
 * Assembles the configuration the shell starts from out of the constants below. create_app_context
 * fills one AppContext record, calling package_info and build_config for the parts that need
 * parsing. Those two turn compiled-in text into typed values and throw std::logic_error when the
 * text is malformed, so a bad constant stops start-up instead of producing a half-filled record.
 * The asset table is moved into the record, which owns it from then on.
 */
#include "config/app_context.hpp"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "config/window_icon.hpp"
#include "platform/shell_identity.hpp"

namespace varnok {
namespace {

constexpr std::string_view kProductName = "game-varnok";
constexpr std::string_view kVersion = "0.1.0";
constexpr std::string_view kIdentifier = "net.varnok.client";
constexpr std::string_view kDevServerUrl = "http://127.0.0.1:5173";

// Accepts exactly three decimal numbers separated by dots: "0.1.0" gives 0, 1, 0, while "1.2" and
// "1.2.3-beta" give nullopt. Signs and blanks are refused because std::from_chars skips neither,
// and a number too large for 32 bits comes back as an error.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    // Pointers to the three fields let one loop fill them in reading order.
    std::uint32_t* const parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error != std::errc{}) return std::nullopt;
        at = next;
    }
    // Text left over after the third number makes the whole version invalid.
    if (at != end) return std::nullopt;
    return version;
}

PackageInfo package_info() {
    const auto version = parse_semantic_version(kVersion);
    if (!version) throw std::logic_error("the compiled-in version does not parse");
    return {
        .name = std::string(kProductName),
        .version = *version,
        .authors = "",
        .description = fmt::format("{} {} v{} cross-platform empty-shell client & local ROM extractor", kProductName,
                                   platform::kShellName, platform::kShellMajorVersion),
        .package_name = "game-varnok-client",
    };
}

BuildConfig build_config() {
    auto dev_url = platform::parse_url(kDevServerUrl);
    // The error text is read only on this failing path; below it the result holds a URL that can
    // be moved out.
    if (!dev_url) throw std::logic_error("the development-server URL does not parse: " + dev_url.error());
    return {.front_end_dist = "../dist", .dev_url = std::move(*dev_url)};
}

}  // namespace

AppContext create_app_context(std::unique_ptr<EmbeddedAssetTable> assets) {
    // Designated initializers must keep the order in which AppContext declares its fields.
    return AppContext{
        .product_name = std::string(kProductName),
        .version = std::string(kVersion),
        .identifier = std::string(kIdentifier),
        .package = package_info(),
        .windows = {WindowConfig{.label = "main",
                                 .url = "index.html",
                                 .title = std::string(kProductName),
                                 .inner_width = 1280.0,
                                 .inner_height = 720.0}},
        .csp = front_end_content_security_policy(),
        .build = build_config(),
        .bundle = {.icon = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                            "icons/icon.ico"}},
        .plugins = nlohmann::json::object(),
        .default_window_icon = default_window_icon(),
        .permissions = front_end_permission_grant(),
        .assets = std::move(assets),
    };
}

AppContext app_context_thread_main(std::unique_ptr<EmbeddedAssetTable> assets) {
    return create_app_context(std::move(assets));
}

}  // namespace varnok
