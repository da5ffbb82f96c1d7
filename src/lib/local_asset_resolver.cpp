/*
 * Maps a request URI to a file in the cache in two stages. The first works on text alone: it
 * checks the raw URI, parses it, checks its origin, decodes the path once and checks the decoded
 * names. The second asks the file system for the canonical root and file and compares them, which
 * catches links that the text cannot show.
 */
#include "lib/local_asset_resolver.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include <glib.h>

#include "pipeline/cache_folder.hpp"
#include "platform/url.hpp"

namespace varnok {
namespace {

constexpr const char* kLoopbackHost = "local-asset.localhost";

RomExtractorError refused(std::string text) { return RomExtractorError::path_traversal_blocked(std::move(text)); }

// Runs on the raw URI, before a parser could fold ".." away. Lowercasing lets one search find both
// "%2E" and "%2e". The search covers the whole text, so a name such as "a..b.wav" is refused too.
bool has_traversal_marker(std::string_view uri) {
    std::string lower(uri);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower.contains("..") || lower.contains("%2e") || lower.contains("%5c");
}

// Needed on the raw URI and again on the decoded path, because "%00" turns into a NUL only by
// decoding.
bool has_backslash_or_nul(std::string_view text) {
    return text.find('\\') != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

// Host names are compared without regard to letter case, as the web view does.
bool accepted_origin(const platform::Url& url) {
    if (url.scheme == "local-asset") return true;
    return (url.scheme == "http" || url.scheme == "https") &&
           g_ascii_strcasecmp(url.host.c_str(), kLoopbackHost) == 0;
}

std::optional<unsigned> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// The caller has already seen the "%" at `at`. In "a%4" only one digit follows, so the bounds test
// fails and the "%" counts as literal.
bool starts_escape(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && hex_value(text[at + 1]) && hex_value(text[at + 2]);
}

// A "%" that does not start an escape stays a literal "%" in the decoded path; the URL parser
// refuses it bare, so it goes to the parser escaped ("%25") and decodes back to itself.
std::string escape_lone_percents(std::string_view uri) {
    std::string out;
    out.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        out.push_back(uri[i]);
        // For example "100%.wav" becomes "100%25.wav", while "%41" passes unchanged.
        if (uri[i] == '%' && !starts_escape(uri, i)) out += "25";
    }
    return out;
}

void append_byte_as_character(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    // Two-byte UTF-8: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
}

// A drive ("C:") is refused like a root, so a path means the same on every platform.
bool starts_with_drive(std::string_view path) {
    const char c = path.empty() ? '\0' : path[0];
    return path.size() >= 2 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

// Every component is an ordinary name: no root, drive, "." or "..". Repeated "/" form none.
bool only_ordinary_names(std::string_view path) {
    if (path.empty() || has_backslash_or_nul(path) || path.front() == '/' || starts_with_drive(path)) return false;
    std::size_t begin = 0;
    // The last name ends at path.size(), which sets `begin` one past it and stops the loop. For
    // "a/b" the names are [0,1) and [2,3), then `begin` is 4.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view name = path.substr(begin, end - begin);
        if (name == "." || name == "..") return false;
        begin = end + 1;
    }
    return true;
}

// Compared component by component, so "/cache/v1" does not contain "/cache/v10/x".
bool lies_within(const std::filesystem::path& root, const std::filesystem::path& file) {
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

}  // namespace

std::string percent_decode_bytewise(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<unsigned char>(path[i]);
        if (path[i] == '%' && starts_escape(path, i)) {
            byte = static_cast<unsigned char>(*hex_value(path[i + 1]) << 4 | *hex_value(path[i + 2]));
            // With the loop's own step this passes all three characters of the escape. Decoded
            // output is not scanned again, so "%252e" ends as the literal text "%2e".
            i += 2;
        }
        append_byte_as_character(out, byte);
    }
    return out;
}

std::string_view local_asset_mime_type(const std::filesystem::path& file) {
    // The comparison is case-sensitive, so ".WAV" gets the fallback type. A file named just ".wav"
    // has no extension and gets it too.
    const std::string extension = file.filename().extension().native();
    if (extension == ".wav") return "audio/wav";
    if (extension == ".webp") return "image/webp";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

RomResult<LocalAssetResolution> resolve_local_asset(const std::filesystem::path& app_local_data_dir,
                                                    std::string_view uri) {
    if (has_traversal_marker(uri) || has_backslash_or_nul(uri)) return fail(refused(std::string(uri)));
    const auto url = platform::parse_url(escape_lone_percents(uri));
    if (!url) return fail(refused(std::string(uri)));
    if (!accepted_origin(*url)) return fail(refused("unexpected scheme/host in " + std::string(uri)));

    std::string_view encoded = url->path;
    // Only literal slashes are stripped. An escaped one, as in "/%2Fetc", decodes to "/etc" and is
    // refused below; otherwise `root / decoded` would drop the root and keep the absolute path. A
    // path of slashes alone becomes empty and is refused as well.
    encoded.remove_prefix(std::min(encoded.find_first_not_of('/'), encoded.size()));
    std::string decoded = percent_decode_bytewise(encoded);
    if (!only_ordinary_names(decoded)) return fail(refused(std::move(decoded)));

    std::error_code error;
    const auto root = std::filesystem::canonical(cache_root(app_local_data_dir), error);
    if (error) return fail(RomExtractorError::io("rom-cache root unavailable: " + error.message()));
    auto file = std::filesystem::canonical(root / decoded, error);
    if (error) return fail(RomExtractorError::io("asset not found: " + error.message()));
    // The names were ordinary, but a link inside the cache can still lead out of it; only the
    // canonical paths reveal that.
    if (!lies_within(root, file)) return fail(refused(std::move(decoded)));

    // The type is taken from the link's target, and before `file` is moved into the result.
    std::string mime_type(local_asset_mime_type(file));
    return LocalAssetResolution{std::move(file), std::move(mime_type)};
}

}  // namespace varnok
