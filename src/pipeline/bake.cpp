#include "pipeline/bake.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include "pipeline/bake_manifest.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/encode_pool.hpp"

namespace varnok {
namespace {

constexpr unsigned kMaxEncoderThreads = 8;
// Sprites queued deep enough to keep every encoder busy while the baking thread is off its core;
// the pixel budget below, not this count, bounds their memory.
constexpr std::size_t kImagesPerEncoder = 8;
// Encoding takes about five times an image's pixels in memory: this many bytes of pixels at once
// (six tileset atlases of 1 MiB; sprites are far smaller) keep the bake's peak in bounds.
constexpr std::size_t kEncoderPixelBytes = 6 * 1024 * 1024;

RomResult<void> create_root(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return fail(rom_error_from_io(error));
    return {};
}

// From here on the cache reads as not ready until the new manifest is in place.
void remove_old_manifest(const std::filesystem::path& root) {
    std::error_code ignored;
    std::filesystem::remove(root / kManifestFileName, ignored);
}

using SlotStep = RomResult<VerifiedSlotRecord> (*)(BakeContext&);

// One slot's step with the events that frame it (a slot that reports its own progress has none).
struct SlotPass {
    RomSlotId slot;
    RomBakeProgress (*before)();
    SlotStep step;
    RomBakeProgress (*after)();
};

constexpr SlotPass kSlotPasses[] = {
    {RomSlotId::Slot1Tovasi, &slot1_started_event, &bake_tovasi_maps, &slot1_done_event},
    {RomSlotId::Slot2Quessen, &slot2_started_event, &bake_dresk_tileset, &slot2_done_event},
    {RomSlotId::Slot3DurnSellor, nullptr, &bake_battle_sprites, nullptr},
    {RomSlotId::Slot4MerrowTallis, nullptr, &bake_followers, nullptr},
    {RomSlotId::Slot5Ossery, &slot5_started_event, &bake_reserve_icons, nullptr},
};

RomResult<void> report_if(const BakeContext& bake, RomBakeProgress (*event)()) {
    if (!event) return {};
    return bake.report(event());
}

RomResult<SlotRecordMap> bake_slots(BakeContext& bake) {
    SlotRecordMap records;
    for (const SlotPass& pass : kSlotPasses) {
        if (auto sent = report_if(bake, pass.before); !sent) return fail(std::move(sent.error()));
        auto record = pass.step(bake);
        // The images a step queued come before whatever it went on to do, so their failure comes first.
        if (auto written = bake.encoders.wait_all(); !written) return fail(std::move(written.error()));
        if (!record) return fail(std::move(record.error()));
        records.emplace(pass.slot, std::move(*record));
        if (auto sent = report_if(bake, pass.after); !sent) return fail(std::move(sent.error()));
    }
    return records;
}

}  // namespace

unsigned default_encoder_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxEncoderThreads); }

RomResult<CacheLockManifest> bake_all_slots(const std::filesystem::path& base, const PipelineConfig& config,
                                            const SlotOpener& open_slot, const BakeProgressCallback& progress,
                                            unsigned encoder_threads) {
    const std::filesystem::path root = cache_root(base);
    if (auto made = create_root(root); !made) return fail(std::move(made.error()));
    remove_old_manifest(root);

    encoder_threads = std::max(encoder_threads, 1u);
    EncodePool encoders(encoder_threads, {kImagesPerEncoder * encoder_threads, kEncoderPixelBytes});
    BakeContext bake{root, config, open_slot, progress, encoders, {}};
    auto slots = bake_slots(bake);
    if (!slots) return fail(std::move(slots.error()));
    CacheLockManifest manifest = completed_manifest(config, std::move(*slots), bake.counts);
    if (auto wrote = write_manifest(bake.root, manifest); !wrote) return fail(std::move(wrote.error()));
    if (auto sent = bake.report(bake_done_event()); !sent) return fail(std::move(sent.error()));
    return manifest;
}

}  // namespace varnok
