/*
 * Locates the cache folder, writes assets into it and decides whether an earlier bake can be
 * reused. Writing reports the I/O error that stopped it, while reading treats whatever goes wrong
 * as a cache that is not ready. The reader takes a folder as ready only when its manifest and one
 * sample asset both bear that out.
 */
#include "pipeline/cache_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "io/rom_file.hpp"
#include "pipeline/record_json.hpp"

namespace varnok {
namespace {

// Call this right after the failing system call, before another call can overwrite errno.
RomExtractorError errno_error() { return rom_error_from_io(std::error_code(errno, std::generic_category())); }

RomResult<void> write_all(int fd, ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // An interrupted call wrote nothing, so done still stands and the same range is tried
            // again.
            if (errno == EINTR) continue;
            return fail(errno_error());
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// The one asset whose presence marks a finished bake.
constexpr std::string_view kSampleAtlasPath = "maps/velmora/general__corvin_town_bottom.webp";

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    auto file = open_rom_file(path);
    if (!file) return std::nullopt;
    auto length = (*file)->seek_end();
    if (!length) return std::nullopt;
    auto bytes = (*file)->read_at(0, static_cast<std::size_t>(*length));
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool holds_every_slot(const CacheLockManifest& manifest) {
    return std::ranges::all_of(kAllSlots, [&](RomSlotId slot) { return manifest.slots.contains(slot); });
}

bool entry_exists(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status);
}

}  // namespace

std::filesystem::path cache_root(const std::filesystem::path& app_local_data_dir) {
    return app_local_data_dir / "rom-cache" / ("v" + std::to_string(kCacheVersion));
}

RomResult<void> write_file_with_parents(const std::filesystem::path& path, ByteView bytes) {
    if (const auto parent = path.parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) return fail(rom_error_from_io(error));
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno_error());
    // The result is kept rather than returned at once, so that the descriptor is closed after a
    // failed write too; that first error then wins over one from close.
    auto written = write_all(fd, bytes);
    // A failed close can be the first report of a failed write.
    if (::close(fd) != 0 && written) return fail(errno_error());
    return written;
}

std::optional<CacheLockManifest> read_existing_lock(const std::filesystem::path& app_local_data_dir) {
    const auto root = cache_root(app_local_data_dir);
    const auto text = read_whole_file(root / kManifestFileName);
    if (!text) return std::nullopt;
    auto manifest = deserialize_manifest(*text);
    if (!manifest) return std::nullopt;
    // The tests on the manifest come before the sample asset, which needs another look at the
    // disk.
    if (manifest->extractorVersion != kCacheVersion || !manifest->ready) return std::nullopt;
    if (!holds_every_slot(*manifest)) return std::nullopt;
    if (!entry_exists(root / kSampleAtlasPath)) return std::nullopt;
    return std::move(*manifest);
}

}  // namespace varnok
