/*
 * Helpers for running a bake in a test and looking at what it did and left behind. The opener, the
 * ROM files it hands out and the progress callback append to one caller-owned CallLog, so a test
 * can check how opening, closing and progress interleave. The log and the event list are held by
 * reference and must outlive the opener, the files and the callback. The remaining helpers list,
 * read and measure the baked files, and report failure as an empty or zero result.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webp/decode.h>

#include "fixtures/sample_rom_set.hpp"
#include "io/rom_file.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/slot_table.hpp"

namespace varnok::bake_test {

// One line per thing the bake did with its callbacks and files: "open slot3_durn_sellor", "event 62".
using CallLog = std::vector<std::string>;

// The first-variant sample images of a reduced set, built once per test program.
inline const std::map<RomSlotId, Bytes>& reduced_sample_images(const fixtures::SampleSetSize& size) {
    static std::map<std::pair<int, int>, std::map<RomSlotId, Bytes>> built;
    // operator[] adds an empty map for a size not seen before, so empty() below means that this
    // size has not been built yet. Later calls with the same size return the stored images.
    auto& images = built[{size.battle_species, size.follower_species}];
    if (images.empty()) {
        for (const RomSlotId slot : kAllSlots) images.emplace(slot, fixtures::build_sample_rom(slot, size));
    }
    return images;
}

// A ROM file that logs "close <slot>" when the bake lets go of it.
class LoggedRomFile final : public RomFile {
public:
    LoggedRomFile(std::unique_ptr<RomFile> inner, RomSlotId slot, CallLog& log)
        : inner_(std::move(inner)), slot_(slot), log_(log) {}
    // The line is written in the destructor body, before inner_ is destroyed, so it marks the
    // moment the bake drops its pointer to the file.
    ~LoggedRomFile() override { log_.push_back("close " + std::string(slot_name(slot_))); }
    LoggedRomFile(const LoggedRomFile&) = delete;
    LoggedRomFile& operator=(const LoggedRomFile&) = delete;

    RomResult<std::uint64_t> seek_end() override { return inner_->seek_end(); }
    RomResult<void> seek(std::uint64_t position) override { return inner_->seek(position); }
    RomResult<void> read_exact(std::span<std::uint8_t> out) override { return inner_->read_exact(out); }
    RomResult<std::size_t> read_some(std::span<std::uint8_t> out) override { return inner_->read_some(out); }

private:
    std::unique_ptr<RomFile> inner_;
    RomSlotId slot_;
    CallLog& log_;
};

// An opener over fixed images (copied per call) that logs each opening and closing.
inline SlotOpener logging_opener(std::map<RomSlotId, Bytes> images, CallLog& log) {
    // The images move into the closure, so the opener doesn't depend on the caller's map. The
    // "open" line is logged before the lookup, and at() throws for a slot that has no image.
    return [images = std::move(images), &log](RomSlotId slot) -> RomResult<std::unique_ptr<RomFile>> {
        log.push_back("open " + std::string(slot_name(slot)));
        return std::make_unique<LoggedRomFile>(memory_rom_file(images.at(slot)), slot, log);
    };
}

inline BakeProgressCallback recording_progress(std::vector<RomBakeProgress>& events, CallLog& log) {
    // The percentage goes to the log before the event is moved into the list.
    return [&](RomBakeProgress event) {
        log.push_back("event " + std::to_string(event.overallPercent));
        events.push_back(std::move(event));
    };
}

// Every regular file under the folder, as "/"-separated relative paths.
inline std::set<std::string> files_under(const std::filesystem::path& root) {
    std::set<std::string> files;
    // Constructing the directory iterator on a missing folder would throw, so a bake that wrote
    // nothing is reported as an empty set.
    if (!std::filesystem::exists(root)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(root).generic_string());
    }
    return files;
}

inline std::set<std::string> files_starting_with(const std::set<std::string>& files, const std::string& prefix) {
    std::set<std::string> matching;
    for (const auto& file : files) {
        if (file.starts_with(prefix)) matching.insert(file);
    }
    return matching;
}

// Any failed step, whether opening, finding the length or reading, gives empty bytes. A caller
// can't tell a missing file from an empty one.
inline Bytes read_file(const std::filesystem::path& path) {
    auto file = open_rom_file(path);
    if (!file) return {};
    auto length = (*file)->seek_end();
    if (!length) return {};
    auto bytes = (*file)->read_at(0, static_cast<std::size_t>(*length));
    return bytes ? std::move(*bytes) : Bytes{};
}

struct WebpSize {
    int width = 0;
    int height = 0;
    bool operator==(const WebpSize&) const = default;
};

inline WebpSize webp_size(const std::filesystem::path& path) {
    const Bytes bytes = read_file(path);
    WebpSize size;
    // WebPGetInfo returns 0 when the header is not valid WebP. The result is then 0 by 0, which
    // matches no expected image size, so a missing file fails the comparison too.
    if (WebPGetInfo(bytes.data(), bytes.size(), &size.width, &size.height) == 0) return {};
    return size;
}

// Googletest finds this overload through the type's namespace and prints "96x96" in failure
// messages instead of raw bytes.
inline void PrintTo(const WebpSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

}  // namespace varnok::bake_test
