/*
 * Computes and queries a perfect hash that gives each of n keys its own slot among n. The builder
 * groups keys into buckets, then searches a seed per bucket that moves its keys to free slots; a
 * lookup repeats the same two hashes with the stored seeds. Builder and lookup must share these
 * functions unchanged, or stored seeds point to wrong slots.
 */
#include "config/perfect_hash.hpp"

#include <algorithm>
#include <numeric>

namespace varnok {
namespace {

constexpr std::uint32_t kSeedLimit = 1U << 24;
// Marks a free slot; no key index reaches this value.
constexpr std::size_t kUnused = static_cast<std::size_t>(-1);

// The bucket hash uses seed 0; displaced hashes use seed + 1.
std::size_t bucket_of(std::string_view key, std::size_t count) { return perfect_hash_key(key, 0) % count; }

std::size_t displaced_slot(std::string_view key, std::uint32_t seed, std::size_t count) {
    // Widening before adding 1 keeps the sum from wrapping to 0, the seed of the bucket hash.
    return perfect_hash_key(key, std::uint64_t{seed} + 1) % count;
}

// Tries seeds until every key of the bucket lands on a distinct free slot; marks them taken.
std::optional<std::uint32_t> place_bucket(std::span<const std::string_view> keys, const std::vector<std::size_t>& bucket,
                                          std::vector<std::size_t>& key_of_slot) {
    std::vector<std::size_t> slots(bucket.size());
    for (std::uint32_t seed = 0; seed < kSeedLimit; ++seed) {
        bool fits = true;
        for (std::size_t i = 0; i < bucket.size() && fits; ++i) {
            slots[i] = displaced_slot(keys[bucket[i]], seed, key_of_slot.size());
            // Slots chosen for earlier keys of this bucket are not marked yet, so they are
            // compared separately.
            fits = key_of_slot[slots[i]] == kUnused && std::find(slots.begin(), slots.begin() + i, slots[i]) ==
                                                           slots.begin() + static_cast<std::ptrdiff_t>(i);
        }
        if (!fits) continue;
        // Slots are written only after the whole bucket fits, so a failed seed leaves nothing to
        // undo.
        for (std::size_t i = 0; i < bucket.size(); ++i) key_of_slot[slots[i]] = bucket[i];
        return seed;
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t perfect_hash_key(std::string_view key, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
    for (const char c : key) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    // Final mix so that the low bits depend on every byte.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::size_t perfect_hash_slot(std::string_view key, std::span<const std::uint32_t> seeds) {
    if (seeds.empty()) return 0;
    return displaced_slot(key, seeds[bucket_of(key, seeds.size())], seeds.size());
}

std::optional<PerfectHashLayout> build_perfect_hash(std::span<const std::string_view> keys) {
    const std::size_t count = keys.size();
    PerfectHashLayout layout{std::vector<std::uint32_t>(count, 0), std::vector<std::size_t>(count, kUnused)};
    std::vector<std::vector<std::size_t>> buckets(count);
    for (std::size_t i = 0; i < count; ++i) buckets[bucket_of(keys[i], count)].push_back(i);

    // Largest buckets first, while most slots are still free.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort keeps equal-sized buckets in index order, so the same keys in the same order
    // give the same layout.
    std::ranges::stable_sort(order, std::greater<>{}, [&](std::size_t b) { return buckets[b].size(); });
    for (const std::size_t b : order) {
        // Sizes fall along the order, so the remaining buckets are empty too and keep seed 0.
        if (buckets[b].empty()) break;
        const auto seed = place_bucket(keys, buckets[b], layout.key_of_slot);
        // Equal keys would end here, since they share a slot under every seed.
        if (!seed) return std::nullopt;
        layout.seeds[b] = *seed;
    }
    return layout;
}

}  // namespace varnok
