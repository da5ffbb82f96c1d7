#include "codecs/pixel/webp.hpp"

#include <fmt/format.h>
#include <webp/encode.h>

namespace varnok {
namespace {

// Chosen by measurement on battle sprites, follower strips and tileset atlases: the fastest method,
// with the effort at which its files stop shrinking. It encodes about five times faster than the
// encoder's default (method 4) for files about 20 to 70 percent larger, a small cost for a local cache.
constexpr int kMethod = 0;
constexpr float kQuality = 75.0F;

// The encoder reports codes only; these are its own descriptions of them.
const char* encoder_error_text(WebPEncodingError code) {
    switch (code) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY: return "memory error allocating objects";
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "memory error while flushing bits";
        case VP8_ENC_ERROR_NULL_PARAMETER: return "a pointer parameter is NULL";
        case VP8_ENC_ERROR_INVALID_CONFIGURATION: return "configuration is invalid";
        case VP8_ENC_ERROR_BAD_DIMENSION: return "picture has invalid width/height";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW: return "partition is bigger than 512k";
        case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "partition is bigger than 16M";
        case VP8_ENC_ERROR_BAD_WRITE: return "error while flushing bytes";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "file is bigger than 4G";
        case VP8_ENC_ERROR_USER_ABORT: return "abort request by user";
        default: return "unknown encoder error";
    }
}

RomExtractorError encoder_failure(WebPEncodingError code) {
    return RomExtractorError::webp_encode(encoder_error_text(code));
}

// Owns the picture and the output writer for one call, so nothing is shared between threads.
class LosslessEncoder {
public:
    LosslessEncoder() {
        WebPPictureInit(&picture_);
        WebPMemoryWriterInit(&writer_);
    }
    ~LosslessEncoder() {
        WebPPictureFree(&picture_);
        WebPMemoryWriterClear(&writer_);
    }
    LosslessEncoder(const LosslessEncoder&) = delete;
    LosslessEncoder& operator=(const LosslessEncoder&) = delete;

    RomResult<Bytes> encode(ByteView rgba, int width, int height) {
        WebPConfig config;
        if (WebPConfigInit(&config) == 0) return fail(encoder_failure(VP8_ENC_ERROR_INVALID_CONFIGURATION));
        config.lossless = 1;
        config.exact = 1;  // keep the colour of fully transparent pixels
        config.method = kMethod;
        config.quality = kQuality;
        config.thread_level = 0;
        if (WebPValidateConfig(&config) == 0) return fail(encoder_failure(VP8_ENC_ERROR_INVALID_CONFIGURATION));

        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        if (WebPPictureImportRGBA(&picture_, rgba.data(), width * 4) == 0) {
            return fail(encoder_failure(picture_.error_code));
        }
        picture_.writer = WebPMemoryWrite;
        picture_.custom_ptr = &writer_;
        if (WebPEncode(&config, &picture_) == 0) return fail(encoder_failure(picture_.error_code));
        return Bytes(writer_.mem, writer_.mem + writer_.size);
    }

private:
    WebPPicture picture_{};
    WebPMemoryWriter writer_{};
};

}  // namespace

RomResult<Bytes> encode_webp(ByteView rgba, std::uint32_t width, std::uint32_t height) {
    // Up to 2^66 bytes for 32-bit sizes, so the product is taken wider than 64 bits.
    __extension__ const unsigned __int128 expected = static_cast<unsigned __int128>(width) * height * 4;
    if (rgba.size() != expected) {
        return fail(RomExtractorError::webp_encode(fmt::format(
            "RGBA buffer size mismatch: expected {} for {}x{}, got {}", expected, width, height, rgba.size())));
    }
    // The encoder takes int sizes and a row stride in bytes; beyond that it could not be told.
    if (width == 0 || height == 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
        return fail(encoder_failure(VP8_ENC_ERROR_BAD_DIMENSION));
    }
    LosslessEncoder encoder;
    return encoder.encode(rgba, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace varnok
