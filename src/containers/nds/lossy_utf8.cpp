#include "containers/nds/lossy_utf8.hpp"

namespace varnok {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

struct LeadByte {
    std::size_t length;            // whole sequence, 0 when the byte cannot start one
    std::uint8_t second_low = 0x80;  // the allowed range of the second byte excludes overlong forms,
    std::uint8_t second_high = 0xBF; // surrogates and code points above U+10FFFF
};

LeadByte classify(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return {4};
    return {0};
}

}  // namespace

std::string decode_utf8_lossy(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const LeadByte lead = classify(b);
        std::size_t valid = lead.length == 0 ? 0 : 1;  // bytes of the sequence that are well formed so far
        while (valid > 0 && valid < lead.length && i + valid < bytes.size()) {
            const std::uint8_t c = bytes[i + valid];
            const bool ok = valid == 1 ? (c >= lead.second_low && c <= lead.second_high) : (c >= 0x80 && c <= 0xBF);
            if (!ok) break;
            ++valid;
        }
        if (valid > 0 && valid == lead.length) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), valid);
        } else {
            out.append(kReplacement);
        }
        i += valid == 0 ? 1 : valid;
    }
    return out;
}

}  // namespace varnok
