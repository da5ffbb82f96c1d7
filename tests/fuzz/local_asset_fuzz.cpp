#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.hpp"
#include "lib/local_asset_resolver.hpp"
#include "pipeline/cache_folder.hpp"

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// A private local-data folder: a cache with a file, a subfolder and a link that leads out of it,
// and a file beside the cache that must never be served.
const fs::path& temp_app_dir() {
    static const fs::path app = [] {
        std::string pattern = (fs::temp_directory_path() / "varnok-fuzz-asset-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path dir{pattern};
        const fs::path root = varnok::cache_root(dir);
        fs::create_directories(root / "sub");
        write_file(root / "a.webp");
        write_file(root / "sub" / "b.json");
        write_file(dir / "secret.txt");
        fs::create_directory_symlink(dir, root / "out");
        return dir;
    }();
    return app;
}

bool inside(const fs::path& file, const fs::path& root) {
    const fs::path relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(root));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// Every path the resolver accepts lies inside the cache root.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& app = temp_app_dir();
    const auto resolved = varnok::resolve_local_asset(app, varnok::fuzz::input_text(data, size));
    if (resolved && !inside(resolved->path, varnok::cache_root(app))) std::abort();
    return 0;
}
