/*
 * Defines the error value passed through the extractor and the result type that carries it. An
 * error is a kind plus a variant payload; the constructor is private, so callers go through the
 * static factories, which keep the two in step. Functions return a RomResult and pass failures on
 * with fail.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

namespace varnok {

// The one error type of the readers, the pipeline and the commands.
class RomExtractorError {
public:
    enum class Kind : std::uint8_t {
        Io,
        StreamTooSmall,
        InvalidGameCode,
        WrongSlotGameCode,
        HackRomGraphicsTampered,
        CorruptCompression,
        CorruptContainer,
        WebpEncode,
        PathTraversalBlocked,
    };

    // The JSON keys in serialize_rom_error are spelled out there as strings, so renaming a member
    // here does not change the output.
    struct WrongSlot {
        std::string slot_id;
        std::string expected_prefixes;
        std::string actual_code;
        bool operator==(const WrongSlot&) const = default;
    };
    struct Tampered {
        std::string slot_id;
        std::string reason;
        bool operator==(const Tampered&) const = default;
    };
    // `container` is a short format name such as "SDAT" or "SWAR"; `reason` says what was wrong
    // with the data.
    struct Container {
        std::string container;
        std::string reason;
        bool operator==(const Container&) const = default;
    };

    static RomExtractorError io(std::string text);
    static RomExtractorError stream_too_small(std::uint64_t byte_count);
    static RomExtractorError invalid_game_code();
    static RomExtractorError wrong_slot_game_code(std::string slot_id, std::string expected_prefixes,
                                                  std::string actual_code);
    static RomExtractorError hack_rom_graphics_tampered(std::string slot_id, std::string reason);
    static RomExtractorError corrupt_compression(std::string text);
    static RomExtractorError corrupt_container(std::string container, std::string reason);
    static RomExtractorError webp_encode(std::string text);
    static RomExtractorError path_traversal_blocked(std::string text);

    Kind kind() const { return kind_; }
    const char* code() const;

    // Payload accessors; each is valid only for its kind.
    const std::string& text() const { return std::get<std::string>(payload_); }
    // std::get throws std::bad_variant_access when the payload holds another type, so test kind()
    // before calling an accessor.
    std::uint64_t byte_count() const { return std::get<std::uint64_t>(payload_); }
    const WrongSlot& wrong_slot() const { return std::get<WrongSlot>(payload_); }
    const Tampered& tampered() const { return std::get<Tampered>(payload_); }
    const Container& container() const { return std::get<Container>(payload_); }

    // Both kind and payload must match, so an Io and a WebpEncode error with the same text are
    // different.
    bool operator==(const RomExtractorError&) const = default;

private:
    using Payload = std::variant<std::monostate, std::string, std::uint64_t, WrongSlot, Tampered, Container>;
    RomExtractorError(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    // Several kinds share the string alternative, so the payload type alone does not tell the
    // kind.
    Payload payload_;
};

template <class T>
using RomResult = std::expected<T, RomExtractorError>;

// The result converts to a RomResult of any value type. Callers often move the error out of a
// failed result into it, after which that result's error must not be read again.
inline std::unexpected<RomExtractorError> fail(RomExtractorError error) {
    return std::unexpected(std::move(error));
}

// An operating-system failure, carried as "IO" with the system's own message.
RomExtractorError rom_error_from_io(const std::error_code& error);

std::string rom_error_display(const RomExtractorError& error);

// {"code", "message"} with the payload shape of the error's kind.
nlohmann::ordered_json serialize_rom_error(const RomExtractorError& error);

}  // namespace varnok
