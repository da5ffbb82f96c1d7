#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/content_security_policy.hpp"
#include "config/embedded_asset_table.hpp"
#include "config/permission_grant.hpp"
#include "io/bytes.hpp"
#include "platform/url.hpp"

namespace varnok {

struct SemanticVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    bool operator==(const SemanticVersion&) const = default;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct WindowConfig {
    std::string label;
    std::string url;  // an application path, served from the embedded files
    std::string title;
    double inner_width = 0;  // logical pixels
    double inner_height = 0;
};

struct BuildConfig {
    std::string front_end_dist;  // read only when the program is built
    platform::Url dev_url;       // used only by development builds
};

struct BundleConfig {
    std::vector<std::string> icon;  // files under "icons"
};

// PNG images of the default window icon, smallest first.
struct WindowIcon {
    std::vector<ByteView> png_images;
};

// The compiled-in configuration the shell starts from; nothing changes it once built.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;  // also names the application-local-data folder
    PackageInfo package;
    std::vector<WindowConfig> windows;
    ContentSecurityPolicy csp;
    BuildConfig build;
    BundleConfig bundle;
    nlohmann::json plugins;
    WindowIcon default_window_icon;
    PermissionGrant permissions;
    std::unique_ptr<EmbeddedAssetTable> assets;
};

// Builds the record and takes the asset table. Every value in it is fixed; a value that does not
// parse is a violated invariant (std::logic_error).
AppContext create_app_context(std::unique_ptr<EmbeddedAssetTable> assets);

// The body of the start-up thread that builds the configuration.
AppContext app_context_thread_main(std::unique_ptr<EmbeddedAssetTable> assets);

}  // namespace varnok
