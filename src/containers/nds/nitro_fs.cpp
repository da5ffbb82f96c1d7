/*
 * Maps full file paths to byte ranges, using two tables whose offsets and sizes stand in the image
 * header. read_nitro_fs checks those fields, loads both tables and starts the walk at the root
 * directory. The walk recurses through the FNT, where a running file ID picks each file's range
 * from the FAT. One budget is passed by reference through the whole recursion. A malformed name
 * entry or directory ID ends everything with an error, while a file with an unusable FAT range is
 * merely left out.
 */
#include "containers/nds/nitro_fs.hpp"

#include <array>

#include <fmt/format.h>

#include "containers/nds/lossy_utf8.hpp"

namespace varnok {
namespace {

// Large enough to hold the 16 header bytes read at 0x40.
constexpr std::uint64_t kMinImageLength = 512;
constexpr std::uint64_t kHeaderFieldsAt = 0x40;
// One record: a FAT range and an FNT directory record both take 8 bytes.
constexpr std::uint32_t kMinTableSize = 8;
constexpr std::uint32_t kMaxFntSize = 4 * 1024 * 1024;
constexpr std::uint32_t kMaxFatSize = 8 * 1024 * 1024;
// The root starts at depth 0 and depth 16 still passes, so 17 nested levels are accepted.
constexpr unsigned kMaxDepth = 16;
// walk keeps only the low 12 bits, so this ID selects directory record 0.
constexpr std::uint16_t kRootDirectoryId = 0xF000;

// A directory may be listed any number of times, so depth alone does not bound the walk; these caps
// are far above any real image and keep a few hundred crafted FNT bytes from demanding k^16 walks.
constexpr std::uint64_t kMaxWalkEntries = 1'000'000;
constexpr std::uint64_t kMaxWalkPathBytes = 64 * 1024 * 1024;

struct WalkBudget {
    std::uint64_t entries = 0;
    std::uint64_t path_bytes = 0;
};

RomExtractorError fnt_error(std::string reason) {
    return RomExtractorError::corrupt_container("NitroFS-FNT", std::move(reason));
}

// Counts files and directories alike, and adds the full path length rather than the name length,
// because each path is built as its own string.
RomResult<void> charge(WalkBudget& budget, std::uint64_t path_length) {
    if (++budget.entries > kMaxWalkEntries) {
        return fail(fnt_error(fmt::format("FNT walk visits more than {} entries", kMaxWalkEntries)));
    }
    budget.path_bytes += path_length;
    if (budget.path_bytes > kMaxWalkPathBytes) {
        return fail(fnt_error(fmt::format("FNT walk builds more than {} bytes of paths", kMaxWalkPathBytes)));
    }
    return {};
}

struct Tables {
    ByteView fnt;
    ByteView fat;
    std::uint64_t image_length;
};

// A FAT record is a start and an exclusive end: file ID 5 reads bytes 40 to 47. Equal values give
// an empty file, and a path met twice keeps the later range.
void insert_file(const Tables& t, std::string path, std::uint16_t file_id, NitroFsIndex& index) {
    const std::uint64_t at = 8 * std::uint64_t{file_id};
    if (at + 8 > t.fat.size()) return;
    const std::uint32_t start = read_u32le(t.fat, at);
    const std::uint32_t end = read_u32le(t.fat, at + 4);
    if (start > end || end > t.image_length) return;
    index.insert_or_assign(std::move(path), NitroFileEntry{start, std::uint64_t{end} - start, file_id});
}

RomResult<void> walk(const Tables& t, std::uint16_t directory_id, const std::string& parent_path, unsigned depth,
                     NitroFsIndex& index, WalkBudget& budget) {
    if (depth > kMaxDepth) return fail(fnt_error("directory recursion depth exceeded 16"));
    // ID 0xF003 gives k = 3, whose record fills bytes 24 to 31: the list offset, then the first
    // file ID.
    const std::uint64_t k = directory_id & 0x0FFFu;
    if (8 * k + 8 > t.fnt.size()) {
        return fail(fnt_error(fmt::format("FNT directory index {:#x} out of bounds", directory_id)));
    }
    std::uint64_t p = read_u32le(t.fnt, 8 * k);
    std::uint16_t file_id = read_u16le(t.fnt, 8 * k + 4);

    // A zero byte ends the list; a list offset beyond the table simply yields an empty directory.
    // Otherwise the high bit marks a subdirectory and the low 7 bits give the name length, so 0x83
    // means a 3-byte name followed by a 2-byte directory ID.
    while (p < t.fnt.size() && t.fnt[p] != 0) {
        const std::uint8_t type = t.fnt[p++];
        const std::uint64_t n = type & 0x7Fu;
        if (p + n > t.fnt.size()) return fail(fnt_error("truncated FNT entry name"));
        std::string path = parent_path + "/" + decode_utf8_lossy(t.fnt.subspan(p, n));
        // Charged before recursing or inserting, so a directory listed repeatedly pays again on
        // each visit.
        if (auto ok = charge(budget, path.size()); !ok) return ok;
        p += n;
        if ((type & 0x80u) != 0) {
            if (p + 2 > t.fnt.size()) return fail(fnt_error("truncated FNT subdirectory ID"));
            const std::uint16_t sub_id = read_u16le(t.fnt, p);
            if (auto ok = walk(t, sub_id, path, depth + 1, index, budget); !ok) return ok;
            p += 2;
            continue;
        }
        insert_file(t, std::move(path), file_id, index);
        // Only files use up IDs. The counter stays at 0xFFFF, since wrapping to 0 would give later
        // files the range of file 0.
        if (file_id != 0xFFFF) ++file_id;
    }
    return {};
}

}  // namespace

RomResult<void> walk_fnt_directory(ByteView fnt, ByteView fat, std::uint64_t image_length, std::uint16_t directory_id,
                                   const std::string& parent_path, unsigned depth, NitroFsIndex& index) {
    WalkBudget budget;
    return walk(Tables{fnt, fat, image_length}, directory_id, parent_path, depth, index, budget);
}

RomResult<NitroFsIndex> read_nitro_fs(RomFile& file) {
    auto length = file.seek_end();
    if (!length) return fail(std::move(length.error()));
    if (*length < kMinImageLength) return fail(RomExtractorError::stream_too_small(*length));

    std::array<std::uint8_t, 16> header{};
    if (auto s = file.seek(kHeaderFieldsAt); !s) return fail(std::move(s.error()));
    if (auto r = file.read_exact(header); !r) return fail(std::move(r.error()));
    const std::uint32_t fnt_offset = read_u32le(header, 0);
    const std::uint32_t fnt_size = read_u32le(header, 4);
    const std::uint32_t fat_offset = read_u32le(header, 8);
    const std::uint32_t fat_size = read_u32le(header, 12);

    // 32-bit fields summed in 64 bits cannot wrap.
    if (std::uint64_t{fat_offset} + fat_size > *length || std::uint64_t{fnt_offset} + fnt_size > *length ||
        fnt_size < kMinTableSize || fnt_size > kMaxFntSize || fat_size < kMinTableSize || fat_size > kMaxFatSize) {
        return fail(RomExtractorError::corrupt_container("NitroFS", "FNT/FAT offsets out of bounds or invalid"));
    }

    // The size caps checked above keep these reads to at most 4 MiB and 8 MiB.
    auto fnt = file.read_at(fnt_offset, fnt_size);
    if (!fnt) return fail(std::move(fnt.error()));
    auto fat = file.read_at(fat_offset, fat_size);
    if (!fat) return fail(std::move(fat.error()));

    NitroFsIndex index;
    // The empty parent path makes top-level names start with a single slash, as in "/a".
    if (auto ok = walk_fnt_directory(*fnt, *fat, *length, kRootDirectoryId, "", 0, index); !ok) {
        return fail(std::move(ok.error()));
    }
    return index;
}

}  // namespace varnok
