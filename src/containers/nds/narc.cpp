/*
 * Reads the index of a NARC archive stored inside a larger file, then fetches single entries from
 * it on demand. read_narc_index walks the BTAF, BTNF and GMIF chunks in turn, each located from
 * the stored size of the one before, and keeps the entry ranges and the payload's absolute
 * position. read_narc_entry needs only that index and the same file, and checks an entry's range
 * when it is requested, so one bad range does not spoil the rest of the archive.
 */
#include "containers/nds/narc.hpp"

#include <array>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace varnok {
namespace {

// The 28 bytes of `head` plus the 8-byte BTNF and GMIF chunk headers.
constexpr std::uint64_t kMinArchiveLength = 44;
constexpr std::uint32_t kMaxEntryCount = 100'000;
constexpr std::uint64_t kEntryRangeSlack = 16;
constexpr std::uint64_t kMaxEntrySize = 16 * 1024 * 1024;

RomExtractorError narc_error(std::string reason) { return RomExtractorError::corrupt_container("NARC", std::move(reason)); }

// Compares four bytes, leaving out the literal's terminator. `chunk` must hold at least four.
bool has_magic(ByteView chunk, const char (&magic)[5]) { return std::memcmp(chunk.data(), magic, 4) == 0; }

// A position past the end of the 64-bit range is no position in any file: reported like a failed seek.
RomResult<std::uint64_t> position_after(std::uint64_t base, std::uint64_t distance) {
    if (distance > std::numeric_limits<std::uint64_t>::max() - base) {
        return fail(rom_error_from_io(std::make_error_code(std::errc::invalid_argument)));
    }
    return base + distance;
}

// Reads the 8-byte chunk header at `position`; its first four bytes must be `magic`.
RomResult<std::uint32_t> read_chunk_size(RomFile& file, std::uint64_t position, const char (&magic)[5],
                                         const char* missing_reason) {
    std::array<std::uint8_t, 8> chunk{};
    if (auto s = file.seek(position); !s) return fail(std::move(s.error()));
    if (auto r = file.read_exact(chunk); !r) return fail(std::move(r.error()));
    if (!has_magic(chunk, magic)) return fail(narc_error(missing_reason));
    return read_u32le(chunk, 4);
}

}  // namespace

RomResult<NarcIndex> read_narc_index(RomFile& file, const NitroFileEntry& archive) {
    if (archive.length < kMinArchiveLength) return fail(narc_error("NARC slice smaller than minimum header"));

    std::array<std::uint8_t, 28> head{};
    if (auto s = file.seek(archive.offset); !s) return fail(std::move(s.error()));
    if (auto r = file.read_exact(head); !r) return fail(std::move(r.error()));
    if (!has_magic(head, "NARC") || !has_magic(ByteView(head).subspan(16), "BTAF")) {
        return fail(narc_error("missing NARC/BTAF magic"));
    }
    const std::uint32_t btaf_size = read_u32le(head, 20);
    const std::uint32_t count = read_u32le(head, 24);
    // Checked before the table is allocated, which limits it to 800,000 bytes whatever the file
    // claims.
    if (count > kMaxEntryCount) return fail(narc_error(fmt::format("unreasonable NARC entry count {}", count)));

    Bytes table(8 * std::size_t{count});
    // Continues from where reading `head` stopped, so no seek may come between the two reads. Each
    // entry is a start and an end offset, 4 bytes each.
    if (auto r = file.read_exact(table); !r) return fail(std::move(r.error()));
    NarcIndex index;
    index.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) index.entries.emplace_back(read_u32le(table, 8 * i), read_u32le(table, 8 * i + 4));

    // Chunks are read where their stored sizes put them, even beyond the archive's range.
    auto btnf_at = position_after(archive.offset, 16 + std::uint64_t{btaf_size});
    if (!btnf_at) return fail(std::move(btnf_at.error()));
    auto btnf_size = read_chunk_size(file, *btnf_at, "BTNF", "missing BTNF chunk magic");
    if (!btnf_size) return fail(std::move(btnf_size.error()));
    auto gmif_at = position_after(*btnf_at, *btnf_size);
    if (!gmif_at) return fail(std::move(gmif_at.error()));
    auto gmif_size = read_chunk_size(file, *gmif_at, "GMIF", "missing GMIF chunk magic");
    if (!gmif_size) return fail(std::move(gmif_size.error()));
    auto payload_start = position_after(*gmif_at, 8);
    if (!payload_start) return fail(std::move(payload_start.error()));

    index.payload_start = *payload_start;
    // The stored size includes the 8-byte chunk header. A smaller value would wrap in the unsigned
    // subtraction, so it counts as an empty payload.
    index.payload_length = *gmif_size < 8 ? 0 : *gmif_size - 8;
    return index;
}

// Entry ranges are relative to the payload start. An end may pass the payload length by up to 16
// bytes: with a length of 100, an end of 116 is accepted and 117 refused. An empty range returns
// no bytes without touching the file, and the size limit is applied before anything is read.
RomResult<Bytes> read_narc_entry(const NarcIndex& index, RomFile& file, std::uint64_t entry_index) {
    if (entry_index >= index.entries.size()) {
        return fail(narc_error(fmt::format("NARC entry index {} out of range", entry_index)));
    }
    const auto [start, end] = index.entries[entry_index];
    // end − slack compared with the payload length: adding the slack to the length could wrap.
    if (end < start || (end > kEntryRangeSlack && end - kEntryRangeSlack > index.payload_length)) {
        return fail(narc_error(fmt::format("invalid NARC entry range {}..{}", start, end)));
    }
    const std::uint64_t size = end - start;
    if (size == 0) return Bytes{};
    if (size > kMaxEntrySize) return fail(narc_error(fmt::format("NARC entry size {} exceeds 16 MiB bound", size)));
    auto at = position_after(index.payload_start, start);
    if (!at) return fail(std::move(at.error()));
    return file.read_at(*at, size);
}

}  // namespace varnok
