/*
 * Pulls one WAV per species out of an SDAT sound archive and stores it in the cache folder. The
 * INFO and FAT blocks are loaded first, and every later lookup works on those two buffers. A
 * species number serves directly as a wave archive number; INFO turns it into a file number and
 * FAT into a byte range, which is then read, decoded and written. A read or write failure ends the
 * run with an error, while a species whose lookup or decoding fails is passed over.
 */
#include "containers/sound/sdat.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "containers/sound/swar.hpp"
#include "pipeline/cache_folder.hpp"

namespace varnok {
namespace {

constexpr std::size_t header_size = 64;
// Each block is read whole into memory, so this limit caps what a corrupt size field can make the
// reader allocate.
constexpr std::uint32_t max_block_size = 2 * 1024 * 1024;
// Even the smallest accepted INFO block covers the four bytes at 0x14, so the list offset is read
// without a further check.
constexpr std::uint32_t min_info_size = 40;
constexpr std::uint32_t min_fat_size = 12;
constexpr std::uint32_t min_wave_archive_size = 64;
constexpr std::uint32_t max_wave_archive_size = 2 * 1024 * 1024;
constexpr std::size_t wave_archive_list_at = 0x14;
constexpr std::uint64_t fat_entries_at = 12;
constexpr std::uint64_t fat_entry_size = 16;

RomExtractorError sdat_error(std::string reason) { return RomExtractorError::corrupt_container("SDAT", std::move(reason)); }

bool in_range(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) { return v >= lo && v <= hi; }

struct SdatBlocks {
    Bytes info;
    Bytes fat;
};

struct FileRange {
    std::uint32_t offset;
    std::uint32_t size;
};

// Header, then the INFO and FAT blocks, each size bounded before it is read.
RomResult<SdatBlocks> read_sdat_blocks(RomFile& file, std::uint64_t archive_offset, std::uint64_t archive_length) {
    if (archive_length < header_size) return fail(sdat_error("SDAT smaller than 64-byte header"));
    auto header = file.read_at(archive_offset, header_size);
    if (!header) return fail(std::move(header.error()));
    const ByteView h = *header;
    if (!std::equal(h.begin(), h.begin() + 4, "SDAT")) return fail(sdat_error("missing SDAT magic"));

    // These four fields end at byte 40, inside the 64 bytes already read.
    const std::uint32_t info_offset = read_u32le(h, 0x18);
    const std::uint32_t info_size = read_u32le(h, 0x1C);
    const std::uint32_t fat_offset = read_u32le(h, 0x20);
    const std::uint32_t fat_size = read_u32le(h, 0x24);
    if (!in_range(info_size, min_info_size, max_block_size) || !in_range(fat_size, min_fat_size, max_block_size)) {
        return fail(sdat_error("invalid SDAT INFO/FAT chunk sizes"));
    }
    // The header read succeeded, so archive_offset + 64 lies inside the file and these sums cannot wrap.
    auto info = file.read_at(archive_offset + info_offset, info_size);
    if (!info) return fail(std::move(info.error()));
    auto fat = file.read_at(archive_offset + fat_offset, fat_size);
    if (!fat) return fail(std::move(fat.error()));
    return SdatBlocks{std::move(*info), std::move(*fat)};
}

// The wave-archive record list at W: its count C, or 0 when the list lies outside the block.
std::uint64_t wave_archive_count(ByteView info) {
    const std::uint64_t list = read_u32le(info, wave_archive_list_at);
    return fits(list, 4, info.size()) ? read_u32le(info, static_cast<std::size_t>(list)) : 0;
}

// The FAT range of wave archive `number`, or nothing when any step of the lookup lies outside its block
// or the size is outside the accepted range.
std::optional<FileRange> wave_archive_file(const SdatBlocks& blocks, std::uint64_t number) {
    const ByteView info = blocks.info;
    const ByteView fat = blocks.fat;
    // For number 3 and a list at 256 the entry is at 256 + 4 + 12 = 272, past the count and three
    // 4-byte entries. The sum is 64-bit and cannot wrap, so the check below sees the true
    // position.
    const std::uint64_t entry_at = std::uint64_t{read_u32le(info, wave_archive_list_at)} + 4 + 4 * number;
    if (!fits(entry_at, 4, info.size())) return std::nullopt;
    const std::uint32_t entry = read_u32le(info, static_cast<std::size_t>(entry_at));
    // A zero entry counts as no archive; any other value is an offset from the start of INFO.
    if (entry == 0 || !fits(entry, 4, info.size())) return std::nullopt;

    const std::uint64_t file_number = read_u16le(info, entry);
    // File number 5 gives 12 + 16 * 5 = 92, so the offset is read at 92 and the size at 96, and
    // FAT must hold at least 100 bytes.
    const std::uint64_t fat_at = fat_entries_at + fat_entry_size * file_number;
    if (fat_at + 8 > fat.size()) return std::nullopt;
    const FileRange range{read_u32le(fat, static_cast<std::size_t>(fat_at)),
                          read_u32le(fat, static_cast<std::size_t>(fat_at + 4))};
    if (!in_range(range.size, min_wave_archive_size, max_wave_archive_size)) return std::nullopt;
    return range;
}

}  // namespace

RomResult<void> write_cry_wav(const std::filesystem::path& cache_root, std::uint16_t species, ByteView wav) {
    return write_file_with_parents(cache_root / ("audio/cries/" + std::to_string(species) + ".wav"), wav);
}

RomResult<std::uint64_t> extract_cries(RomFile& file, std::uint64_t archive_offset, std::uint64_t archive_length,
                                       std::uint16_t species_count, const std::filesystem::path& cache_root) {
    auto blocks = read_sdat_blocks(file, archive_offset, archive_length);
    if (!blocks) return fail(std::move(blocks.error()));
    const std::uint64_t archive_count = wave_archive_count(blocks->info);

    // The loop ends at the smaller limit: with 493 species and a count of 400, the last number
    // tried is 399. Its 64-bit counter can pass a species_count of 65535, where a 16-bit one would
    // wrap and never end.
    std::uint64_t written = 0;
    // Wave archive 0 is never a cry.
    for (std::uint64_t species = 1; species <= species_count && species < archive_count; ++species) {
        const auto range = wave_archive_file(*blocks, species);
        if (!range) continue;
        auto archive = file.read_at(archive_offset + range->offset, range->size);
        if (!archive) return fail(std::move(archive.error()));
        auto wav = parse_swar(*archive);
        if (!wav) continue;
        // The cast loses nothing, since species never exceeds the 16-bit species_count.
        if (auto w = write_cry_wav(cache_root, static_cast<std::uint16_t>(species), *wav); !w) return fail(std::move(w.error()));
        ++written;
    }
    return written;
}

}  // namespace varnok
