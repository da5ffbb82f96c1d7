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

constexpr std::size_t kDigestChunk = 64 * 1024;

bool is_game_code_byte(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

RomResult<std::string> read_game_code(RomFile& file, std::uint64_t offset) {
    auto code = file.read_at(offset, 4);
    if (!code) return fail(std::move(code.error()));
    if (!std::ranges::all_of(*code, is_game_code_byte)) return fail(RomExtractorError::invalid_game_code());
    return std::string(code->begin(), code->end());
}

std::string joined_prefixes(const SlotInfo& info) {
    std::string out;
    for (const auto prefix : info.prefixes) {
        if (!out.empty()) out += '/';
        out += prefix;
    }
    return out;
}

bool has_accepted_prefix(const SlotInfo& info, std::string_view code) {
    return std::ranges::any_of(info.prefixes, [&](std::string_view prefix) { return code.starts_with(prefix); });
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const auto b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// SHA-1 of the whole file, streamed so that an image is never held in memory for hashing.
RomResult<std::string> sha1_of_file(RomFile& file) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        return fail(RomExtractorError::io("SHA-1 digest unavailable"));
    }
    if (auto at_start = file.seek(0); !at_start) return fail(std::move(at_start.error()));
    std::vector<std::uint8_t> chunk(kDigestChunk);
    for (;;) {
        auto got = file.read_some(chunk);
        if (!got) return fail(std::move(got.error()));
        if (*got == 0) break;
        if (EVP_DigestUpdate(context.get(), chunk.data(), *got) != 1) {
            return fail(RomExtractorError::io("SHA-1 digest failed"));
        }
    }
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        return fail(RomExtractorError::io("SHA-1 digest failed"));
    }
    return to_hex(std::span(digest).first(length));
}

}  // namespace

RomResult<VerifiedSlotRecord> verify_rom_slot(RomSlotId slot, RomFile& file, const PipelineConfig& config) {
    const SlotInfo& info = slot_info(slot);

    auto length = file.seek_end();
    if (!length) return fail(std::move(length.error()));
    if (*length < kMinRomLength) return fail(RomExtractorError::stream_too_small(*length));

    auto code = read_game_code(file, info.game_code_offset);
    if (!code) return fail(std::move(code.error()));
    auto revision = file.read_at(info.revision_offset, 1);
    if (!revision) return fail(std::move(revision.error()));
    if (!has_accepted_prefix(info, *code)) {
        return fail(RomExtractorError::wrong_slot_game_code(std::string(info.name), joined_prefixes(info), *code));
    }

    auto digest = sha1_of_file(file);
    if (!digest) return fail(std::move(digest.error()));
    const VerificationTier tier = tier_for_digest(slot, *digest);

    auto fingerprint = check_slot_content(slot, file, config);
    if (!fingerprint) return fail(std::move(fingerprint.error()));

    return VerifiedSlotRecord{slot,  std::move(*code), revision->front(), *length, std::move(*digest),
                              tier, std::move(*fingerprint)};
}

RomResult<Bytes> read_gba_rom(RomFile& file) {
    auto length = file.seek_end();
    if (!length) return fail(std::move(length.error()));
    if (*length < kMinRomLength) return fail(RomExtractorError::stream_too_small(*length));
    if (*length > kMaxGbaRomLength) {
        return fail(RomExtractorError::corrupt_container(
            "GBA-ROM", fmt::format("GBA stream size {} exceeds 32 MiB limit", *length)));
    }
    return file.read_at(0, static_cast<std::size_t>(*length));
}

}  // namespace varnok
