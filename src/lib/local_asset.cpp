/*
 * Answers a request for a cached asset by resolving its URI to a path inside the cache and reading
 * that file whole into the response body. Failures at each stage become a short text with a status
 * code, so the caller gets a response either way.
 */
#include "lib/local_asset.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string_view>

#include "io/regular_file.hpp"
#include "lib/local_asset_resolver.hpp"
#include "lib/rom_source.hpp"

namespace varnok {
namespace {

LocalAssetResponse text_response(std::uint16_t status, std::string_view text) {
    return {status, {}, Bytes(text.begin(), text.end())};
}

// The whole content of a regular file. Anything else (a folder, a pipe that would stall the main
// thread, a link swapped in since the path was resolved) is not read.
std::optional<Bytes> read_regular_file(const std::filesystem::path& path) {
    const auto fd = open_regular_file(path, O_NOFOLLOW);
    if (!fd) return std::nullopt;
    std::optional<Bytes> content;
    Bytes bytes;
    struct stat st {};
    // The size only saves reallocations; the loop reads to the end of the file, whatever fstat
    // reported.
    if (::fstat(*fd, &st) == 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<std::uint8_t, 65536> chunk{};
    for (;;) {
        const ssize_t n = ::read(*fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // The content is set only here, so a read error halfway gives nullopt and not a truncated
        // file. Full reads of 150000 bytes arrive as 65536, 65536 and 18928, then 0.
        if (n == 0) {
            content = std::move(bytes);
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    ::close(*fd);
    return content;
}

}  // namespace

LocalAssetResponse handle_local_asset_request(const platform::AppHandle& app, const platform::SchemeRequest& request) {
    const auto base = resolve_app_local_data_dir(app);
    if (!base) return text_response(500, rom_error_display(base.error()));
    const auto resolution = resolve_local_asset(*base, request.uri);
    if (!resolution) {
        if (resolution.error().kind() == RomExtractorError::Kind::PathTraversalBlocked) {
            return text_response(403, "Forbidden path");
        }
        return text_response(404, "Asset unavailable");
    }
    auto body = read_regular_file(resolution->path);
    if (!body) return text_response(404, "Asset not found");
    // The max-age is 365 days in seconds. With "immutable" the web view may reuse its copy without
    // asking again, so changed content needs a new URL.
    return {200,
            {{"content-type", resolution->mime_type},
             {"access-control-allow-origin", "*"},
             {"cache-control", "public, max-age=31536000, immutable"}},
            std::move(*body)};
}

}  // namespace varnok
