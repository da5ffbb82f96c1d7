/*
 * Finds embedded files by path and unpacks them. A lookup hashes the path to one slot and compares
 * the path stored there; decompression is a separate step that yields a new buffer. The table
 * holds views of the file and seed arrays, which must outlive it, but owns the script hashes.
 */
#include "config/embedded_asset_table.hpp"

#include <brotli/decode.h>

#include "config/content_security_policy.hpp"
#include "config/perfect_hash.hpp"
#include "platform/injected_scripts.hpp"

namespace varnok {

EmbeddedAssetTable::EmbeddedAssetTable(std::span<const EmbeddedAsset> assets, std::span<const std::uint32_t> seeds,
                                       std::vector<std::string> global_script_hashes)
    : assets_(assets), seeds_(seeds), global_script_hashes_(std::move(global_script_hashes)) {}

const EmbeddedAsset* EmbeddedAssetTable::find(std::string_view path) const {
    // An empty table has no slot to index, and the slot is in range only when seeds and files are
    // equal in number.
    if (assets_.empty() || seeds_.size() != assets_.size()) return nullptr;
    const EmbeddedAsset& candidate = assets_[perfect_hash_slot(path, seeds_)];
    return candidate.path == path ? &candidate : nullptr;
}

std::optional<Bytes> decompress_asset(const EmbeddedAsset& asset) {
    Bytes out(asset.size);
    // On input this is the buffer's capacity; the decoder replaces it with the length produced, so
    // a stream that comes out short is rejected too.
    std::size_t decoded = out.size();
    const auto result = BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &decoded, out.data());
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) return std::nullopt;
    return out;
}

std::unique_ptr<EmbeddedAssetTable> compiled_asset_table() {
    std::vector<std::string> hashes;
    for (const auto& script : platform::injected_scripts()) hashes.push_back(csp_hash_source(script.text()));
    const auto front_end = compiled_front_end();
    return std::make_unique<EmbeddedAssetTable>(front_end.assets, front_end.seeds, std::move(hashes));
}

}  // namespace varnok
