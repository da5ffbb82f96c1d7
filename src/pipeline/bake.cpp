#include "pipeline/bake.hpp"

#include <system_error>

#include "pipeline/bake_manifest.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/bake_slot.hpp"
#include "pipeline/cache_folder.hpp"

namespace varnok {
namespace {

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

RomResult<SlotRecordMap> bake_slots(BakeContext& bake) {
    SlotRecordMap records;
    for (const SlotPass& pass : kSlotPasses) {
        if (pass.before) bake.report(pass.before());
        auto record = pass.step(bake);
        if (!record) return fail(std::move(record.error()));
        records.emplace(pass.slot, std::move(*record));
        if (pass.after) bake.report(pass.after());
    }
    return records;
}

}  // namespace

RomResult<CacheLockManifest> bake_all_slots(const std::filesystem::path& base, const PipelineConfig& config,
                                            const SlotOpener& open_slot, const BakeProgressCallback& progress) {
    BakeContext bake{cache_root(base), config, open_slot, progress, {}};
    if (auto made = create_root(bake.root); !made) return fail(std::move(made.error()));
    remove_old_manifest(bake.root);

    auto slots = bake_slots(bake);
    if (!slots) return fail(std::move(slots.error()));
    CacheLockManifest manifest = completed_manifest(config, std::move(*slots), bake.counts);
    if (auto wrote = write_manifest(bake.root, manifest); !wrote) return fail(std::move(wrote.error()));
    bake.report(bake_done_event());
    return manifest;
}

}  // namespace varnok
