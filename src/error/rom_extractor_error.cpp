/*
 * Builds the extractor's errors and turns them into a code, a readable sentence or a JSON object.
 * Each factory pairs a kind with the payload type that the display and JSON switches later fetch
 * for it, so these places must agree. A new kind therefore needs a factory, a code, a display text
 * and a JSON branch.
 */
#include "error/rom_extractor_error.hpp"

#include <fmt/format.h>

namespace varnok {

using Kind = RomExtractorError::Kind;

// The factories take strings by value and move them into the payload, so a temporary passed in is
// not copied.
RomExtractorError RomExtractorError::io(std::string text) { return {Kind::Io, std::move(text)}; }
RomExtractorError RomExtractorError::stream_too_small(std::uint64_t byte_count) {
    return {Kind::StreamTooSmall, byte_count};
}
// This kind has no details, so std::monostate fills the payload and no accessor applies to it.
RomExtractorError RomExtractorError::invalid_game_code() { return {Kind::InvalidGameCode, std::monostate{}}; }
RomExtractorError RomExtractorError::wrong_slot_game_code(std::string slot_id, std::string expected_prefixes,
                                                          std::string actual_code) {
    return {Kind::WrongSlotGameCode,
            WrongSlot{std::move(slot_id), std::move(expected_prefixes), std::move(actual_code)}};
}
RomExtractorError RomExtractorError::hack_rom_graphics_tampered(std::string slot_id, std::string reason) {
    return {Kind::HackRomGraphicsTampered, Tampered{std::move(slot_id), std::move(reason)}};
}
RomExtractorError RomExtractorError::corrupt_compression(std::string text) {
    return {Kind::CorruptCompression, std::move(text)};
}
RomExtractorError RomExtractorError::corrupt_container(std::string container, std::string reason) {
    return {Kind::CorruptContainer, Container{std::move(container), std::move(reason)}};
}
RomExtractorError RomExtractorError::webp_encode(std::string text) { return {Kind::WebpEncode, std::move(text)}; }
RomExtractorError RomExtractorError::path_traversal_blocked(std::string text) {
    return {Kind::PathTraversalBlocked, std::move(text)};
}

// The switch has no default, so a compiler that warns about unhandled enum values points out a
// kind added without a code. The return after it is reached only for a value outside the enum.
const char* RomExtractorError::code() const {
    switch (kind_) {
        case Kind::Io: return "IO";
        case Kind::StreamTooSmall: return "STREAM_TOO_SMALL";
        case Kind::InvalidGameCode: return "INVALID_GAME_CODE";
        case Kind::WrongSlotGameCode: return "WRONG_SLOT_GAME_CODE";
        case Kind::HackRomGraphicsTampered: return "HACK_ROM_GRAPHICS_TAMPERED";
        case Kind::CorruptCompression: return "CORRUPT_COMPRESSION";
        case Kind::CorruptContainer: return "CORRUPT_CONTAINER";
        case Kind::WebpEncode: return "WEBP_ENCODE";
        case Kind::PathTraversalBlocked: return "PATH_TRAVERSAL_BLOCKED";
    }
    return "IO";
}

// Only the message text survives; the numeric error value and its category are dropped, so callers
// cannot test for them later.
RomExtractorError rom_error_from_io(const std::error_code& error) { return RomExtractorError::io(error.message()); }

std::string rom_error_display(const RomExtractorError& error) {
    switch (error.kind()) {
        case Kind::Io: return fmt::format("I/O stream failure: {}", error.text());
        case Kind::StreamTooSmall:
            return fmt::format("ROM stream too small ({} bytes) to contain a valid cartridge image",
                               error.byte_count());
        case Kind::InvalidGameCode: return "Unrecognized or non-ASCII 4-byte game code in header";
        case Kind::WrongSlotGameCode: {
            // The reference points into the error's own payload, so the strings are not copied
            // before formatting.
            const auto& p = error.wrong_slot();
            return fmt::format("槽位 {} 卡带型号不匹配：需要 {}，实际读取为 {}", p.slot_id, p.expected_prefixes,
                               p.actual_code);
        }
        case Kind::HackRomGraphicsTampered: {
            const auto& p = error.tampered();
            return fmt::format("槽位 {} 检测到民间魔改 Hack ROM（图形表锚点不匹配，已拒绝导入）：{}", p.slot_id,
                               p.reason);
        }
        case Kind::CorruptCompression: return fmt::format("Corrupted LZ10/LZ11 compressed stream: {}", error.text());
        case Kind::CorruptContainer: {
            // For example, container "SDAT" with reason "missing SDAT magic" reads "Corrupted
            // binary container (SDAT): missing SDAT magic".
            const auto& p = error.container();
            return fmt::format("Corrupted binary container ({}): {}", p.container, p.reason);
        }
        case Kind::WebpEncode: return fmt::format("WebP encoding error: {}", error.text());
        case Kind::PathTraversalBlocked:
            return fmt::format("Forbidden cache path traversal attempt: {}", error.text());
    }
    return {};
}

// ordered_json keeps insertion order, so the code comes before the message. The message is a
// string, a number or an object depending on the kind, and InvalidGameCode has none at all. A
// stream_too_small(100) error becomes {"code":"STREAM_TOO_SMALL","message":100}.
nlohmann::ordered_json serialize_rom_error(const RomExtractorError& error) {
    nlohmann::ordered_json out;
    out["code"] = error.code();
    switch (error.kind()) {
        // These kinds give their bare text; the prefixes that rom_error_display adds are not part
        // of the JSON.
        case Kind::Io:
        case Kind::CorruptCompression:
        case Kind::WebpEncode:
        case Kind::PathTraversalBlocked: out["message"] = error.text(); break;
        case Kind::StreamTooSmall: out["message"] = error.byte_count(); break;
        case Kind::InvalidGameCode: break;
        case Kind::WrongSlotGameCode: {
            const auto& p = error.wrong_slot();
            // A braced list whose elements are all pairs starting with a string becomes a JSON
            // object, not an array of arrays.
            out["message"] = {{"slot_id", p.slot_id},
                              {"expected_prefixes", p.expected_prefixes},
                              {"actual_code", p.actual_code}};
            break;
        }
        case Kind::HackRomGraphicsTampered: {
            const auto& p = error.tampered();
            out["message"] = {{"slot_id", p.slot_id}, {"reason", p.reason}};
            break;
        }
        case Kind::CorruptContainer: {
            const auto& p = error.container();
            out["message"] = {{"container", p.container}, {"reason", p.reason}};
            break;
        }
    }
    return out;
}

}  // namespace varnok
