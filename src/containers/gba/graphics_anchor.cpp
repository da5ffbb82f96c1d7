/*
 * Computes a short fingerprint of a tileset's graphics: it joins two fixed-size ranges of the
 * image in one buffer, hashes the buffer and returns the start of the digest as text.
 */
#include "containers/gba/graphics_anchor.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace varnok {

namespace {
constexpr std::size_t kAnchorSpan = 64;
constexpr std::size_t kAnchorDigestBytes = 8;
}  // namespace

RomResult<std::string> compute_graphics_anchor(ByteView image, const TilesetRecord& first) {
    std::array<std::uint8_t, 2 * kAnchorSpan> input{};
    // subspan does not check its range, hence the caller's duty to do so.
    const auto palettes = image.subspan(first.palettes_offset, kAnchorSpan);
    const auto attributes = image.subspan(first.attributes_offset, kAnchorSpan);
    std::copy(palettes.begin(), palettes.end(), input.begin());
    std::copy(attributes.begin(), attributes.end(), input.begin() + kAnchorSpan);

    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digest_length = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &digest_length, EVP_sha256(), nullptr) != 1) {
        return fail(RomExtractorError::io("SHA-256 digest failed"));
    }

    static constexpr char kHex[] = "0123456789abcdef";
    std::string anchor;
    anchor.reserve(2 * kAnchorDigestBytes);
    // High nibble first, giving 16 lowercase digits, the same form as the expected anchors.
    for (std::size_t i = 0; i < kAnchorDigestBytes; ++i) {
        anchor.push_back(kHex[digest[i] >> 4]);
        anchor.push_back(kHex[digest[i] & 0x0F]);
    }
    return anchor;
}

}  // namespace varnok
