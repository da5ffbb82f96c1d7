#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "error/rom_extractor_error.hpp"
#include "fixtures/lz_encoder.hpp"
#include "io/bytes.hpp"

namespace varnok::testing_nitro2d {

// "container: reason" of a CORRUPT_CONTAINER error, or the kind's code for any other error.
inline std::string container_failure(const RomExtractorError& error) {
    if (error.kind() != RomExtractorError::Kind::CorruptContainer) return error.code();
    return error.container().container + ": " + error.container().reason;
}

template <class T>
std::string failure_of(const RomResult<T>& result) {
    return result.has_value() ? std::string("succeeded") : container_failure(result.error());
}

inline void patch_u8(Bytes& file, std::size_t at, std::uint8_t value) {
    file.at(at) = value;
}
inline void patch_u16(Bytes& file, std::size_t at, std::uint16_t value) {
    file.at(at) = static_cast<std::uint8_t>(value);
    file.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}
inline void patch_u32(Bytes& file, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) file.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline Bytes truncated(Bytes file, std::size_t length) {
    file.resize(length);
    return file;
}

// The stored forms every reader that runs the decompression step must accept alike.
enum class Stored { Plain, Lz10, Lz11 };
inline const char* stored_name(Stored stored) {
    return stored == Stored::Plain ? "Plain" : stored == Stored::Lz10 ? "Lz10" : "Lz11";
}
inline Bytes stored_as(Stored stored, const Bytes& file) {
    switch (stored) {
        case Stored::Lz10: return fixtures::lz10_compress(file);
        case Stored::Lz11: return fixtures::lz11_compress(file);
        case Stored::Plain: break;
    }
    return file;
}
inline const auto kAllStoredForms = ::testing::Values(Stored::Plain, Stored::Lz10, Stored::Lz11);

// An input that claims LZ10 and is cut short: the decompression step's failure must pass through.
inline Bytes broken_lz10() {
    return Bytes{0x10, 0x00, 0x10, 0x00, 0x00};
}

}  // namespace varnok::testing_nitro2d
