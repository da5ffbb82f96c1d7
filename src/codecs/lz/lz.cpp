/*
 * Decompresses LZ10 and LZ11 data into a new buffer. The entry points check the header byte, read
 * the declared size and hand over to one block loop, which takes its token decoding, limits and
 * error texts from a format struct. In each block a flag byte says, for up to eight tokens,
 * whether a literal or a back-reference into the output follows. Decoding stops once the declared
 * size is reached; input that ends sooner is an error.
 */
#include "codecs/lz/lz.hpp"

#include <fmt/format.h>

namespace varnok {
namespace {

// Applies to the 32-bit extended size; a 24-bit size is below this limit by its width.
constexpr std::uint32_t kLz11SizeLimit = 16 * 1024 * 1024;

struct BackReference {
    std::size_t count;
    std::size_t displacement;  // the copy starts displacement + 1 bytes back
};

// Per-format texts and token decoding; the block loop is shared.
struct Lz10 {
    static constexpr const char* name = "LZ10";
    static constexpr const char* flag_eof = "unexpected EOF reading LZ10 flag byte";
    static constexpr const char* literal_eof = "unexpected EOF reading LZ10 literal";
    // These two limits must match what read_reference can return and consume, because
    // decode_blocks sizes its buffer from them.
    static constexpr std::size_t longest_copy = 0xF + 3;
    static constexpr std::size_t longest_copy_token = 2;

    static RomResult<BackReference> read_reference(ByteView in, std::size_t& pos) {
        // The callers keep pos at or below in.size(), so the subtraction cannot wrap.
        if (in.size() - pos < 2) {
            return fail(RomExtractorError::corrupt_compression("unexpected EOF reading LZ10 back-reference"));
        }
        const std::uint8_t b0 = in[pos];
        const std::uint8_t b1 = in[pos + 1];
        pos += 2;
        // Bytes 0x31 0x05 give a count of 3 + 3 = 6 and a displacement of 0x105 = 261, so the copy
        // starts 262 bytes back.
        return BackReference{(std::size_t{b0} >> 4) + 3, (std::size_t{b0} & 0x0F) << 8 | b1};
    }
};

struct Lz11 {
    static constexpr const char* name = "LZ11";
    static constexpr const char* flag_eof = "unexpected EOF reading LZ11 flag byte";
    static constexpr const char* literal_eof = "unexpected EOF reading LZ11 literal";
    static constexpr std::size_t longest_copy = 0xFFFF + 273;
    static constexpr std::size_t longest_copy_token = 4;  // mode 1

    static RomResult<BackReference> read_reference(ByteView in, std::size_t& pos) {
        if (pos == in.size()) return fail(RomExtractorError::corrupt_compression("unexpected EOF reading LZ11 token"));
        const std::size_t left = in.size() - pos;
        const std::uint8_t* b = in.data() + pos;
        // The high nibble of the first byte selects the token length. The count ranges join
        // without overlap: 3 to 16 for the short token, 17 to 272 for mode 0, and 273 to 65808 for
        // mode 1.
        switch (b[0] >> 4u) {
            case 0:
                if (left < 3) return fail(RomExtractorError::corrupt_compression("unexpected EOF in LZ11 mode-0 token"));
                pos += 3;
                return BackReference{((std::size_t{b[0] & 0x0Fu} << 4) | (b[1] >> 4)) + 17,
                                     (std::size_t{b[1] & 0x0Fu} << 8) | b[2]};
            case 1:
                if (left < 4) return fail(RomExtractorError::corrupt_compression("unexpected EOF in LZ11 mode-1 token"));
                pos += 4;
                return BackReference{((std::size_t{b[0] & 0x0Fu} << 12) | (std::size_t{b[1]} << 4) | (b[2] >> 4)) + 273,
                                     (std::size_t{b[2] & 0x0Fu} << 8) | b[3]};
            default:
                if (left < 2) return fail(RomExtractorError::corrupt_compression("unexpected EOF in LZ11 short token"));
                pos += 2;
                // The high nibble is at least 2 here, so adding 1 gives a minimum count of 3.
                return BackReference{(std::size_t{b[0]} >> 4) + 1, (std::size_t{b[0]} & 0x0F) << 8 | b[1]};
        }
    }
};

// Fills exactly `size` bytes from the blocks starting at `pos`; input after that point is ignored.
template <class Format>
RomResult<Bytes> decode_blocks(ByteView in, std::size_t pos, std::size_t size) {
    // The densest block: a flag byte and eight longest copies.
    constexpr std::size_t longest_block = 8 * Format::longest_copy;
    // Rounded up, so the estimate does not fall below the real ratio: for LZ10 a block turns 17
    // bytes into at most 144, and (144 + 16) / 17 gives 9.
    constexpr std::size_t most_output_per_input_byte =
        (longest_block + 8 * Format::longest_copy_token) / (1 + 8 * Format::longest_copy_token);
    Bytes out;
    // No more than the input can yield: a short stream declaring 16 MiB fails without taking it.
    out.reserve(std::min(size, (in.size() - pos) * most_output_per_input_byte));
    // Counts the bytes actually produced; out.size() may be larger, and the zeros beyond this
    // point must not be used as copy sources.
    std::size_t written = 0;
    // The zero-filled part grows ahead of the writes, a block's longest output at a time and at least
    // doubling, so a truncated stream that declares 16 MiB touches little more than it wrote.
    while (written < size) {
        if (pos == in.size()) return fail(RomExtractorError::corrupt_compression(Format::flag_eof));
        const std::uint8_t flags = in[pos++];
        // After this step the buffer has its full size or room for a whole block, which is why the
        // writes below need no bounds check of their own.
        if (out.size() - written < longest_block && out.size() < size) {
            out.resize(std::min(size, std::max(written + longest_block, out.size() * 2)));
        }
        for (unsigned bit = 0; bit < 8 && written < size; ++bit) {
            // Flags are read from the highest bit down; a clear bit means a literal, a set bit a
            // back-reference.
            if ((flags & (0x80u >> bit)) == 0) {
                if (pos == in.size()) return fail(RomExtractorError::corrupt_compression(Format::literal_eof));
                out[written++] = in[pos++];
                continue;
            }
            auto ref = Format::read_reference(in, pos);
            if (!ref) return fail(std::move(ref.error()));
            // Also rejects a reference before the first output byte, and keeps the start position
            // below from wrapping.
            if (ref->displacement >= written) {
                return fail(RomExtractorError::corrupt_compression(fmt::format(
                    "{} displacement {} exceeds output length {}", Format::name, ref->displacement + 1, written)));
            }
            // Byte by byte: an overlapping copy repeats the bytes it has just written.
            const std::size_t count = std::min(ref->count, size - written);
            // With displacement 0 this is the last byte written, so a count of 5 repeats that byte
            // five times.
            std::size_t from = written - ref->displacement - 1;
            for (const std::size_t end = written + count; written < end;) out[written++] = out[from++];
        }
    }
    return out;
}

std::uint32_t read_u24le(ByteView b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16);
}

}  // namespace

RomResult<Bytes> lz10_decompress(ByteView input) {
    if (input.size() < 4 || input[0] != 0x10) {
        return fail(RomExtractorError::corrupt_compression("missing 0x10 LZ10 header byte"));
    }
    // A declared size of 0 gives an empty result without reading any block.
    return decode_blocks<Lz10>(input, 4, read_u24le(input, 1));
}

RomResult<Bytes> lz11_decompress(ByteView input) {
    if (input.size() < 4 || input[0] != 0x11) {
        return fail(RomExtractorError::corrupt_compression("missing 0x11 LZ11 header byte"));
    }
    const std::uint32_t size24 = read_u24le(input, 1);
    // A zero 24-bit size means that a 32-bit size follows, which moves the first block from offset
    // 4 to 8.
    if (size24 != 0) return decode_blocks<Lz11>(input, 4, size24);
    if (input.size() < 8) return fail(RomExtractorError::corrupt_compression("truncated LZ11 extended size header"));
    const std::uint32_t size = read_u32le(input, 4);
    if (size > kLz11SizeLimit) {
        return fail(RomExtractorError::corrupt_compression(
            fmt::format("LZ11 decompressed size {} exceeds safety limit", size)));
    }
    return decode_blocks<Lz11>(input, 8, size);
}

// The first byte alone decides: uncompressed input that happens to start with 0x10 or 0x11 is
// decoded too, and may come back as an error instead of a copy.
RomResult<Bytes> maybe_decompress(ByteView input) {
    if (input.size() > 3 && input[0] == 0x10) return lz10_decompress(input);
    if (input.size() > 3 && input[0] == 0x11) return lz11_decompress(input);
    return Bytes(input.begin(), input.end());
}

}  // namespace varnok
