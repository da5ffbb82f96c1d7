/*
 * Holds the steps that the slot bakes share: verifying an image, looking up files in it, writing
 * assets and reporting progress. Finished bytes are written on the calling thread, while images
 * are queued for the encoders, and report() is where the two meet again.
 */
#include "pipeline/bake_slot.hpp"

#include <string>

#include <fmt/format.h>

#include "codecs/pixel/webp.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/verify.hpp"

namespace varnok {

RomResult<void> BakeContext::report(RomBakeProgress event) const {
    // Waiting first means that an event is sent only once the images queued before it are written.
    if (auto written = encoders.wait_all(); !written) return written;
    // An empty callback is allowed; calling it would throw.
    if (progress) progress(std::move(event));
    return {};
}

RomResult<VerifiedSlot> open_verified_slot(const BakeContext& bake, RomSlotId slot) {
    auto file = bake.open_slot(slot);
    if (!file) return fail(std::move(file.error()));
    auto record = verify_rom_slot(slot, **file, bake.config);
    if (!record) return fail(std::move(record.error()));
    // The opened file travels with its record, so callers keep reading the image that was
    // verified.
    return VerifiedSlot{std::move(*file), std::move(*record)};
}

RomResult<NitroFileEntry> find_verified_file(const NitroFsIndex& fs, std::string_view path) {
    const auto found = fs.find(std::string(path));
    // Only a file changed on disk since its verification gets here.
    if (found == fs.end()) return fail(RomExtractorError::corrupt_container("NitroFS", fmt::format("missing {}", path)));
    return found->second;
}

RomResult<void> write_asset(const BakeContext& bake, std::string_view relative_path, ByteView bytes) {
    return write_file_with_parents(bake.root / relative_path, bytes);
}

RomResult<void> write_webp_asset(const BakeContext& bake, std::string_view relative_path, RgbaImage image) {
    // Read before the image is moved into the job.
    const std::size_t bytes = image.pixels.size();
    // The job owns its path and pixels because it may run after this call returns, when the
    // caller's path string is gone.
    auto job = [path = bake.root / relative_path, image = std::move(image)]() -> RomResult<void> {
        auto webp = encode_webp(image.pixels, image.width, image.height);
        if (!webp) return fail(std::move(webp.error()));
        return write_file_with_parents(path, *webp);
    };
    return bake.encoders.submit(std::move(job), bytes);
}

}  // namespace varnok
