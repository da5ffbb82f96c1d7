#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/bytes.hpp"

namespace varnok {

// One front-end file, stored as one Brotli stream.
struct EmbeddedAsset {
    std::string_view path;                            // with its leading "/"
    ByteView brotli;
    std::size_t size = 0;                             // decompressed length
    std::span<const std::string_view> script_hashes;  // hash sources of an HTML page's inline scripts
};

// The front end's files, looked up by exact path through a perfect hash built with the program.
class EmbeddedAssetTable {
public:
    EmbeddedAssetTable() = default;
    // `assets[i]` sits in slot i of the perfect hash given by `seeds` (one seed per slot).
    // `global_script_hashes` are the hash sources of the shell's injected scripts.
    EmbeddedAssetTable(std::span<const EmbeddedAsset> assets, std::span<const std::uint32_t> seeds,
                       std::vector<std::string> global_script_hashes);

    const EmbeddedAsset* find(std::string_view path) const;
    std::span<const EmbeddedAsset> assets() const { return assets_; }
    const std::vector<std::string>& global_script_hashes() const { return global_script_hashes_; }

private:
    std::span<const EmbeddedAsset> assets_;
    std::span<const std::uint32_t> seeds_;
    std::vector<std::string> global_script_hashes_;
};

// The whole stream decompressed; nullopt when it is not a complete Brotli stream of `size` bytes.
std::optional<Bytes> decompress_asset(const EmbeddedAsset& asset);

// The files and perfect hash generated from the front-end build (a generated source defines it).
struct CompiledFrontEnd {
    std::span<const EmbeddedAsset> assets;
    std::span<const std::uint32_t> seeds;
};
CompiledFrontEnd compiled_front_end();

// The table of this program: the compiled front end plus the shell's injected script hashes.
std::unique_ptr<EmbeddedAssetTable> compiled_asset_table();

}  // namespace varnok
