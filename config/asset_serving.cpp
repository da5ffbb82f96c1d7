/*
 * Answers requests of the application scheme from the embedded files. serve_app_asset resolves the
 * request path to a table entry, decompresses it, picks the MIME type and, for HTML, adds a
 * content security policy built for that one answer. Path handling goes through app_asset_key,
 * which normalizes the text, and resolve_app_asset, which tries several candidates. Nothing is
 * cached or changed between requests, so each HTML answer gets its own nonces.
 */
#include "config/asset_serving.hpp"

#include <array>
#include <optional>
#include <utility>

#include "config/app_context.hpp"
#include "config/content_security_policy.hpp"

namespace varnok {
namespace {

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "%" and two hex digits become that byte; any other "%" stays.
std::string percent_decode(std::string_view text) {
    // One pass only: "%2541" becomes "%41" and is not decoded again. The result is never longer
    // than the input, so the reserved space suffices.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a cut-off "%4" at the end is copied as it
        // stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hex_value(text[i + 1]);
            const auto low = hex_value(text[i + 2]);
            if (high && low) {
                // For "%2F" this is 2 * 16 + 15 = 47, the character "/".
                out.push_back(static_cast<char>(*high * 16 + *low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

platform::SchemeResponse text_response(std::uint16_t status, std::string_view text) {
    return {status, {{"content-type", "text/plain; charset=utf-8"}}, Bytes(text.begin(), text.end())};
}

// The page policy of one HTML answer, or nullopt when no nonce can be drawn.
std::optional<std::string> html_policy(const AppContext& context, const EmbeddedAsset& page) {
    // Scripts and styles get separate nonces, so knowing one does not admit the other kind.
    const auto script_nonce = csp_nonce_source();
    const auto style_nonce = csp_nonce_source();
    if (!script_nonce || !style_nonce) return std::nullopt;
    // This is a copy, since the page's hashes and the nonce are appended to it and the table's
    // shared list must stay as it is.
    std::vector<std::string> script_sources = context.assets->global_script_hashes();
    script_sources.insert(script_sources.end(), page.script_hashes.begin(), page.script_hashes.end());
    script_sources.push_back(*script_nonce);
    const std::array style_sources{*style_nonce};
    return csp_text(page_policy(context.csp, script_sources, style_sources));
}

}  // namespace

std::string app_asset_key(std::string_view request_path) {
    // The trailing "/" goes before decoding, so a final "%2F" survives as a "/" in the key.
    // "/docs/" gives "docs", and "/" becomes empty and then "index.html".
    if (request_path.ends_with('/')) request_path.remove_suffix(1);
    std::string key = percent_decode(request_path);
    if (key.starts_with('/')) key.erase(0, 1);
    return key.empty() ? "index.html" : key;
}

const EmbeddedAsset* resolve_app_asset(const EmbeddedAssetTable& table, std::string_view request_path) {
    // Table paths start with "/", which app_asset_key has removed, so it is put back here.
    // "/about" is tried as "/about", "/about.html", "/about/index.html" and last "/index.html"; an
    // unknown path thus gets the start page with status 200.
    const std::string key = "/" + app_asset_key(request_path);
    for (const auto& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (const auto* asset = table.find(candidate)) return asset;
    }
    return nullptr;
}

std::string_view asset_mime_type(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
        {"html", "text/html"},        {"js", "text/javascript"},   {"mjs", "text/javascript"},
        {"css", "text/css"},          {"json", "application/json"}, {"map", "application/json"},
        {"svg", "image/svg+xml"},     {"png", "image/png"},         {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},       {"gif", "image/gif"},         {"webp", "image/webp"},
        {"ico", "image/x-icon"},      {"wav", "audio/wav"},         {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},         {"woff", "font/woff"},        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},          {"wasm", "application/wasm"},
    }};
    // Only the part after the last "/" counts, so the dot in "/v1.2/readme" is not taken for an
    // extension.
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A name such as ".config", whose only dot comes first, has no extension.
    if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
    const auto extension = name.substr(dot + 1);
    for (const auto& [known, type] : kTypes) {
        // The comparison is case-sensitive: "PNG" falls through to the generic type.
        if (known == extension) return type;
    }
    return "application/octet-stream";
}

platform::SchemeResponse serve_app_asset(const AppContext& context, std::string_view request_path) {
    const EmbeddedAsset* asset = resolve_app_asset(*context.assets, request_path);
    if (asset == nullptr) return text_response(404, "not found");
    auto body = decompress_asset(*asset);
    if (!body) return text_response(500, "embedded file is damaged");
    // The type comes from the file found, not the path asked for, so a fallback to the start page
    // is labelled as HTML.
    const std::string_view mime = asset_mime_type(asset->path);
    platform::SchemeResponse response{200, {{"content-type", std::string(mime)}}, std::move(*body)};
    // This must equal the table's "html" entry exactly; adding a charset there alone would drop
    // the policy header.
    if (mime == "text/html") {
        auto policy = html_policy(context, *asset);
        // Without nonces the page is withheld rather than sent without its policy.
        if (!policy) return text_response(500, "no randomness for the page policy");
        response.headers.emplace_back("content-security-policy", std::move(*policy));
    }
    return response;
}

}  // namespace varnok
