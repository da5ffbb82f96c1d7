/*
 * Opens a ROM from text that may be a URI or a plain path. The text is trimmed first, and its
 * prefix then decides between the shell's file-system service and a direct open. Trimming decodes
 * UTF-8 by hand from both ends, because spaces outside ASCII take two or three bytes.
 */
#include "lib/rom_source.hpp"

#include <optional>

#include "platform/url.hpp"

namespace varnok {
namespace {

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes
};

// Decodes the UTF-8 sequence starting at `at`; nullopt when it is not well formed.
std::optional<CodePoint> decode_at(std::string_view text, std::size_t at) {
    // Unchecked access: `at` must lie inside the text, and later bytes are read only after the
    // length test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E3 80
    // 80 the value goes from 3 to 0xC0 to 0x3000, the ideographic space.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length. C0 A0 would give 0x20 in two bytes, which is below 0x80, so it does not
    // pass as a space.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length]) return std::nullopt;  // an overlong form is no character
    return CodePoint{value, length};
}

// The code point that ends just before `end`.
std::optional<CodePoint> decode_before(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        const auto decoded = decode_at(text, end - length);
        // A continuation byte cannot lead a sequence, so for E3 80 80 the lengths 1 and 2 fail and
        // 3 matches. The length test rejects a sequence that does not end exactly at `end`.
        if (decoded && decoded->length == length) return decoded;
    }
    return std::nullopt;
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

RomResult<std::unique_ptr<RomFile>> open_uri(const platform::AppHandle& app, std::string_view uri) {
    auto url = platform::parse_url(uri);
    if (!url) return fail(RomExtractorError::io("invalid SAF/file URI: " + url.error()));
    // Looked up after parsing, so a malformed URI is reported as such even when the service is
    // absent.
    const platform::FileSystemService* service = app.file_system();
    if (service == nullptr) {
        return fail(RomExtractorError::io("SAF stream open failed: the file-system service is not registered"));
    }
    auto file = service->open_read_only(*url);
    if (!file) return fail(RomExtractorError::io("SAF stream open failed: " + file.error()));
    return rom_file_from_fd(file->release());
}

}  // namespace

std::string_view trim_unicode_spaces(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto c = decode_at(text, begin);
        if (!c || !is_unicode_space(c->value)) break;
        begin += c->length;
    }
    std::size_t end = text.size();
    // Text made only of spaces was used up by the first loop, so this one does not run and the
    // result is empty. A malformed byte stops the trimming at either end. The result is a view
    // into the caller's text.
    while (end > begin) {
        const auto c = decode_before(text, end);
        if (!c || !is_unicode_space(c->value)) break;
        end -= c->length;
    }
    return text.substr(begin, end - begin);
}

RomResult<std::unique_ptr<RomFile>> open_rom_source(const platform::AppHandle& app, std::string_view path_or_uri) {
    const std::string_view text = trim_unicode_spaces(path_or_uri);
    if (text.starts_with("content://") || text.starts_with("file://")) return open_uri(app, text);
    // The system would open the path up to the NUL: a different file.
    if (text.find('\0') != std::string_view::npos) {
        return fail(rom_error_from_io(std::make_error_code(std::errc::invalid_argument)));
    }
    return open_rom_file(std::filesystem::path(text));
}

RomResult<std::filesystem::path> resolve_app_local_data_dir(const platform::AppHandle& app) {
    auto folder = app.path().app_local_data_dir();
    if (!folder) return fail(RomExtractorError::io("unable to resolve AppLocalData dir: " + folder.error()));
    return std::move(*folder);
}

}  // namespace varnok
