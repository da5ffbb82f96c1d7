/*
 * Pins both texts made from an extractor error: the compact JSON of serialize_rom_error and the
 * sentence of rom_error_display. Each table entry pairs an error with its two expected texts, and
 * one parameterised test compares them as exact strings. A separate test follows a std::error_code
 * through rom_error_from_io and checks the kind and the text it ends up with.
 */
#include <gtest/gtest.h>

#include "error/rom_extractor_error.hpp"

namespace varnok {
namespace {

struct ErrorCase {
    RomExtractorError error;
    std::string json;
    std::string display;
};

class RomExtractorErrorForms : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RomExtractorErrorForms, SerialisesAndDisplays) {
    const auto& c = GetParam();
    // Text is compared, not parsed JSON, so spacing, member order and number form count: slot_id
    // has to come before expected_prefixes.
    EXPECT_EQ(serialize_rom_error(c.error).dump(), c.json);
    EXPECT_EQ(rom_error_display(c.error), c.display);
}

// The cases cover the shapes the message member takes: a string, a number, an object, and no
// member for INVALID_GAME_CODE. Size 0 is written out as 0, not dropped. In the last case JSON
// escapes the newline and the quotes, while the display text keeps them raw.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, RomExtractorErrorForms,
    ::testing::Values(
        ErrorCase{RomExtractorError::io("No such file or directory"),
                  R"({"code":"IO","message":"No such file or directory"})",
                  "I/O stream failure: No such file or directory"},
        ErrorCase{RomExtractorError::stream_too_small(0), R"({"code":"STREAM_TOO_SMALL","message":0})",
                  "ROM stream too small (0 bytes) to contain a valid cartridge image"},
        ErrorCase{RomExtractorError::stream_too_small(300), R"({"code":"STREAM_TOO_SMALL","message":300})",
                  "ROM stream too small (300 bytes) to contain a valid cartridge image"},
        ErrorCase{RomExtractorError::invalid_game_code(), R"({"code":"INVALID_GAME_CODE"})",
                  "Unrecognized or non-ASCII 4-byte game code in header"},
        ErrorCase{RomExtractorError::wrong_slot_game_code("slot3_durn_sellor", "XDN/XDS", "ABCE"),
                  R"({"code":"WRONG_SLOT_GAME_CODE","message":{"slot_id":"slot3_durn_sellor","expected_prefixes":"XDN/XDS","actual_code":"ABCE"}})",
                  "槽位 slot3_durn_sellor 卡带型号不匹配：需要 XDN/XDS，实际读取为 ABCE"},
        ErrorCase{RomExtractorError::hack_rom_graphics_tampered("slot1_tovasi", "anchor differs"),
                  R"({"code":"HACK_ROM_GRAPHICS_TAMPERED","message":{"slot_id":"slot1_tovasi","reason":"anchor differs"}})",
                  "槽位 slot1_tovasi 检测到民间魔改 Hack ROM（图形表锚点不匹配，已拒绝导入）：anchor differs"},
        ErrorCase{RomExtractorError::corrupt_compression("x"), R"({"code":"CORRUPT_COMPRESSION","message":"x"})",
                  "Corrupted LZ10/LZ11 compressed stream: x"},
        ErrorCase{RomExtractorError::corrupt_container("NARC", "missing GMIF chunk magic"),
                  R"({"code":"CORRUPT_CONTAINER","message":{"container":"NARC","reason":"missing GMIF chunk magic"}})",
                  "Corrupted binary container (NARC): missing GMIF chunk magic"},
        ErrorCase{RomExtractorError::webp_encode("bad"), R"({"code":"WEBP_ENCODE","message":"bad"})",
                  "WebP encoding error: bad"},
        ErrorCase{RomExtractorError::path_traversal_blocked("../x\n\"q\""),
                  R"({"code":"PATH_TRAVERSAL_BLOCKED","message":"../x\n\"q\""})",
                  "Forbidden cache path traversal attempt: ../x\n\"q\""}));

TEST(RomErrorFromIo, CarriesTheSystemMessage) {
    // The expected text is asked of the same error code, because the standard leaves the wording
    // of message() to the implementation.
    const auto error = rom_error_from_io(std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(error.kind(), RomExtractorError::Kind::Io);
    EXPECT_EQ(error.text(), std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace
}  // namespace varnok
