/*
 * Checks a ROM image against one slot and builds the record that describes it. The steps run from
 * cheap to costly: size and header, then a SHA-1 over all bytes, then a content check that yields
 * a fingerprint, and the first error ends the run. GBA images are loaded whole and hashed from
 * memory; the others are hashed in chunks from the file. The digest rejects nothing here: it
 * selects the tier stored in the record. The steps share one RomFile and its position, so none may
 * assume where the previous one left it.
 */
#include "pipeline/verify.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "pipeline/content_check.hpp"

namespace varnok {
namespace {

// Upper bound of one read in sha1_of_file, which holds a single buffer of this size: a 1 MiB image
// takes 16 full reads.
constexpr std::size_t kDigestChunk = 64 * 1024;

// Plain ASCII ranges keep the result independent of the locale; NUL, spaces and bytes from 0x80 up
// are refused.
bool is_game_code_byte(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

RomResult<std::string> read_game_code(RomFile& file, std::uint64_t offset) {
    auto code = file.read_at(offset, 4);
    if (!code) return fail(std::move(code.error()));
    // Checked before the bytes become a string, so records and error texts carry printable ASCII
    // only: "A2_E" passes, "AB E" does not.
    if (!std::ranges::all_of(*code, is_game_code_byte)) return fail(RomExtractorError::invalid_game_code());
    return std::string(code->begin(), code->end());
}

std::string joined_prefixes(const SlotInfo& info) {
    std::string out;
    for (const auto prefix : info.prefixes) {
        // Adding the slash before each later item avoids a leading or trailing one: "AB" and "CD"
        // give "AB/CD".
        if (!out.empty()) out += '/';
        out += prefix;
    }
    return out;
}

// One matching prefix is enough and case counts; a slot without prefixes accepts no code, as
// any_of is false for an empty range.
bool has_accepted_prefix(const SlotInfo& info, std::string_view code) {
    return std::ranges::any_of(info.prefixes, [&](std::string_view prefix) { return code.starts_with(prefix); });
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // The zero padding keeps each byte two digits wide, so 0x0a becomes "0a" and a 20-byte SHA-1
    // always gives 40 characters.
    for (const auto b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

using Sha1Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

RomResult<Sha1Context> start_sha1() {
    // Owned from the start, so the context is freed even when the initialisation below fails.
    Sha1Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        return fail(RomExtractorError::io("SHA-1 digest unavailable"));
    }
    return context;
}

// Can be called repeatedly: the digest depends on the order of the bytes, not on how they are
// split, so sha1_of_file and sha1_of_bytes agree on equal content.
RomResult<void> feed_sha1(EVP_MD_CTX* context, ByteView bytes) {
    if (EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1) return fail(RomExtractorError::io("SHA-1 digest failed"));
    return {};
}

RomResult<std::string> finish_sha1(EVP_MD_CTX* context) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) {
        return fail(RomExtractorError::io("SHA-1 digest failed"));
    }
    // The array fits the largest digest OpenSSL offers; only the first `length` bytes, 20 for
    // SHA-1, belong to this one.
    return to_hex(std::span(digest).first(length));
}

// SHA-1 of the whole file, streamed so that an NDS image is never held in memory for hashing.
RomResult<std::string> sha1_of_file(RomFile& file) {
    auto context = start_sha1();
    if (!context) return fail(std::move(context.error()));
    // check_header has sought the end of the file, so hashing must go back to byte 0 first.
    if (auto at_start = file.seek(0); !at_start) return fail(std::move(at_start.error()));
    std::vector<std::uint8_t> chunk(kDigestChunk);
    for (;;) {
        auto got = file.read_some(chunk);
        if (!got) return fail(std::move(got.error()));
        if (*got == 0) break;
        // Only the first *got bytes are new; the rest of the buffer is left from the previous
        // read. With full reads, 100,000 bytes arrive as 65,536 and then 34,464.
        if (auto fed = feed_sha1(context->get(), ByteView(chunk).first(*got)); !fed) return fail(std::move(fed.error()));
    }
    return finish_sha1(context->get());
}

RomResult<std::string> sha1_of_bytes(ByteView bytes) {
    auto context = start_sha1();
    if (!context) return fail(std::move(context.error()));
    if (auto fed = feed_sha1(context->get(), bytes); !fed) return fail(std::move(fed.error()));
    return finish_sha1(context->get());
}

// What the image's header says, once its size, game code and prefix have passed.
struct SlotHeader {
    std::uint64_t length;
    std::string code;
    std::uint8_t revision;
};

RomResult<SlotHeader> check_header(RomSlotId slot, RomFile& file) {
    const SlotInfo& info = slot_info(slot);
    auto length = file.seek_end();
    if (!length) return fail(std::move(length.error()));
    // Tested before any header field is read, so a 511-byte file is reported as too small and not
    // as a failed read.
    if (*length < kMinRomLength) return fail(RomExtractorError::stream_too_small(*length));

    auto code = read_game_code(file, info.game_code_offset);
    if (!code) return fail(std::move(code.error()));
    auto revision = file.read_at(info.revision_offset, 1);
    if (!revision) return fail(std::move(revision.error()));
    // Comes after the character check, so a garbled code is reported as invalid and a well-formed
    // one of another game as wrong for the slot.
    if (!has_accepted_prefix(info, *code)) {
        return fail(RomExtractorError::wrong_slot_game_code(std::string(info.name), joined_prefixes(info), *code));
    }
    return SlotHeader{*length, std::move(*code), revision->front()};
}

VerifiedSlotRecord slot_record(RomSlotId slot, SlotHeader header, std::string digest, std::string fingerprint) {
    // Must be computed before the return statement moves the digest away.
    const VerificationTier tier = tier_for_digest(slot, digest);
    return {slot, std::move(header.code), header.revision, header.length, std::move(digest), tier,
            std::move(fingerprint)};
}

}  // namespace

RomResult<VerifiedSlotRecord> verify_rom_slot(RomSlotId slot, RomFile& file, const PipelineConfig& config) {
    if (slot_info(slot).format == RomFormat::Gba) {
        auto verified = verify_gba_slot(slot, file, config);
        if (!verified) return fail(std::move(verified.error()));
        // The image held beside the record is dropped here; callers that need it use
        // verify_gba_slot directly.
        return std::move(verified->record);
    }
    auto header = check_header(slot, file);
    if (!header) return fail(std::move(header.error()));
    auto digest = sha1_of_file(file);
    if (!digest) return fail(std::move(digest.error()));
    auto fingerprint = check_nds_content(slot, file, config);
    if (!fingerprint) return fail(std::move(fingerprint.error()));
    return slot_record(slot, std::move(*header), std::move(*digest), std::move(*fingerprint));
}

RomResult<VerifiedGbaSlot> verify_gba_slot(RomSlotId slot, RomFile& file, const PipelineConfig& config) {
    auto header = check_header(slot, file);
    if (!header) return fail(std::move(header.error()));
    // The digest and the content check share one read of the image.
    auto image = read_gba_rom(file);
    // check_header sets no upper limit, so an oversized GBA file gets this far and is refused by
    // read_gba_rom.
    if (!image) return fail(std::move(image.error()));
    auto digest = sha1_of_bytes(*image);
    if (!digest) return fail(std::move(digest.error()));
    auto fingerprint = check_gba_content(slot, *image, config);
    if (!fingerprint) return fail(std::move(fingerprint.error()));
    // The image is moved out last, after the digest and the content check have finished with it.
    return VerifiedGbaSlot{slot_record(slot, std::move(*header), std::move(*digest), std::move(*fingerprint)),
                           std::move(*image)};
}

RomResult<Bytes> read_gba_rom(RomFile& file) {
    auto length = file.seek_end();
    if (!length) return fail(std::move(length.error()));
    if (*length < kMinRomLength) return fail(RomExtractorError::stream_too_small(*length));
    // Bounds the allocation below: exactly 33,554,432 bytes pass, one more fails. It also means
    // the cast to size_t cannot truncate.
    if (*length > kMaxGbaRomLength) {
        return fail(RomExtractorError::corrupt_container(
            "GBA-ROM", fmt::format("GBA stream size {} exceeds 32 MiB limit", *length)));
    }
    return file.read_at(0, static_cast<std::size_t>(*length));
}

}  // namespace varnok
