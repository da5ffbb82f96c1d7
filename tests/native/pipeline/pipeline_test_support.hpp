/*
 * Gives the pipeline tests a scratch folder and fixed sample data. The sample manifest is put
 * together from a record for each slot in kAllSlots, the counts and the preview paths, with the
 * same values on each call. Tests can therefore compare what they read back with a freshly built
 * sample, and some search its serialized text for known values, so a change here has to be matched
 * there.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "pipeline/records.hpp"

namespace varnok::pipeline_test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "x";
        for (auto& c : name) {
            // Names of parameterized tests contain a slash, which would otherwise split the folder
            // name. The cast is needed because isalnum() is undefined for negative values.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        // The process id separates test programs that run at once, and the counter separates
        // folders within one. Ids can be reused, so leftovers under the same name are removed
        // first.
        path_ = std::filesystem::temp_directory_path() /
                ("varnok-pipeline-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, which would
        // end the program from a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline VerifiedSlotRecord sample_record(RomSlotId slot) {
    // Must be below 5, the length of both tables. Number 2 gives code XDNE, revision 2, 134217728
    // bytes, a hash of forty c and the exact tier.
    const auto index = static_cast<unsigned>(slot);
    static constexpr std::string_view kCodes[] = {"VKTE", "VKQE", "XDNE", "ZMWE", "YSRE"};
    static constexpr std::string_view kFingerprints[] = {"0123456789abcdef", "fedcba9876543210", "dz_narc_13000",
                                                         "mrtl_btx0_846", "oq_icons_10"};
    VerifiedSlotRecord record;
    record.slotId = slot;
    record.gameCode = std::string(kCodes[index]);
    record.revision = static_cast<std::uint8_t>(index);
    record.byteLength = index < 2 ? 16777216 : 134217728;
    record.sha1Hex = std::string(40, static_cast<char>('a' + index));
    record.tier = index % 2 == 0 ? VerificationTier::VerifiedExact : VerificationTier::VerifiedCompatible;
    record.anchorFingerprint = std::string(kFingerprints[index]);
    return record;
}

inline CacheAssetCounts sample_counts() { return {10, 11, 11, 1, 649, 493, 649, 3}; }

inline SamplePreviewAssets sample_preview_assets() {
    const std::string base = "local-asset://localhost/";
    return {base + "maps/velmora/general__corvin_town_bottom.webp",
            base + "maps/velmora/general__corvin_town_top.webp",
            base + "sprites/overworld/velmora/player_kesh.webp",
            base + "icons/items/varn_sphere.webp",
            base + "sprites/battle/25_front.webp",
            base + "sprites/battle/25_front_shiny.webp",
            base + "sprites/follower/25_normal.webp",
            base + "sprites/follower/25_shiny.webp",
            base + "audio/cries/25.wav"};
}

// A ready manifest naming all five slots.
inline CacheLockManifest sample_manifest() {
    CacheLockManifest manifest;
    manifest.extractorVersion = 1;
    manifest.ready = true;
    for (const RomSlotId slot : kAllSlots) manifest.slots.emplace(slot, sample_record(slot));
    manifest.assetCounts = sample_counts();
    manifest.samplePreviewAssets = sample_preview_assets();
    return manifest;
}

}  // namespace varnok::pipeline_test
