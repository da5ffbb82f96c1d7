#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace varnok {

// A minimal perfect hash over a fixed key set (hash and displace): each key goes to a bucket by
// one hash, and each bucket carries the seed of a second hash that sends its keys to free slots.
// Built when the program is built; looked up with perfect_hash_slot.

std::uint64_t perfect_hash_key(std::string_view key, std::uint64_t seed);

// The slot of `key`, in [0, seeds.size()); a key outside the set lands on some slot too, so the
// caller compares the key stored there.
std::size_t perfect_hash_slot(std::string_view key, std::span<const std::uint32_t> seeds);

struct PerfectHashLayout {
    std::vector<std::uint32_t> seeds;       // one per bucket; as many buckets as slots
    std::vector<std::size_t> key_of_slot;   // index into the keys given to the builder
};

// Keys must be distinct. nullopt only when no seed below the search limit fits a bucket.
std::optional<PerfectHashLayout> build_perfect_hash(std::span<const std::string_view> keys);

}  // namespace varnok
