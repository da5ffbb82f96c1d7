// Build-time generator: turns the front-end build (dist/) into a C++ source holding every file as
// one Brotli stream with a perfect-hash lookup, and embeds small files (the shell's injected
// scripts, the window icon) as plain bytes. Writes its output only when it changed, so an
// unchanged front end recompiles nothing.
//
//   embed_front_end table <dist-dir> <out.cpp>
//   embed_front_end files <out.cpp> <namespace::function> <file>...

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "config/content_security_policy.hpp"
#include "config/perfect_hash.hpp"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

struct FrontEndFile {
    std::string path;  // "/" + path below dist, with "/" separators
    Bytes content;
    Bytes brotli;
    std::vector<std::string> script_hashes;
};

std::optional<Bytes> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool write_if_changed(const fs::path& path, const std::string& text) {
    if (const auto old = read_file(path); old && std::string(old->begin(), old->end()) == text) return true;
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// Quality 11 with a 4 MiB window: the smallest streams; the cost is paid once per build.
std::optional<Bytes> brotli_compress(const Bytes& input) {
    Bytes out(BrotliEncoderMaxCompressedSize(input.size()) + 16);
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, input.size(), input.data(), &size, out.data())) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

// Hash sources of the inline scripts of an HTML page (script elements without "src").
std::vector<std::string> inline_script_hashes(const Bytes& html) {
    static const std::regex script(R"(<script\b([^>]*)>([\s\S]*?)</script\s*>)", std::regex::icase);
    static const std::regex has_src(R"(\bsrc\s*=)", std::regex::icase);
    const std::string text(html.begin(), html.end());
    std::vector<std::string> hashes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), script); it != std::sregex_iterator(); ++it) {
        if (std::regex_search((*it)[1].str(), has_src)) continue;
        hashes.push_back(varnok::csp_hash_source((*it)[2].str()));
    }
    return hashes;
}

void append_bytes(std::ostringstream& out, std::span<const unsigned char> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(bytes[i]) << ',';
    }
}

std::string cpp_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::optional<std::vector<FrontEndFile>> collect_front_end(const fs::path& dist) {
    std::vector<FrontEndFile> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dist, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        auto content = read_file(it->path());
        if (!content) return std::nullopt;
        files.push_back({"/" + it->path().lexically_relative(dist).generic_string(), std::move(*content), {}, {}});
    }
    if (error) return std::nullopt;
    std::ranges::sort(files, {}, &FrontEndFile::path);
    return files;
}

bool compress_all(std::vector<FrontEndFile>& files) {
    std::vector<std::future<std::optional<Bytes>>> jobs;
    for (const auto& file : files) {
        jobs.push_back(std::async(std::launch::async, [&file] { return brotli_compress(file.content); }));
    }
    bool ok = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto compressed = jobs[i].get();
        if (!compressed) ok = false;
        else files[i].brotli = std::move(*compressed);
        if (files[i].path.ends_with(".html")) files[i].script_hashes = inline_script_hashes(files[i].content);
    }
    return ok;
}

std::optional<std::string> table_source(const std::vector<FrontEndFile>& files) {
    std::vector<std::string_view> keys;
    for (const auto& file : files) keys.push_back(file.path);
    const auto layout = varnok::build_perfect_hash(keys);
    if (!layout) return std::nullopt;

    std::ostringstream out;
    out << "// Generated from the front-end build by embed_front_end; do not edit.\n"
           "#include \"config/embedded_asset_table.hpp\"\n\nnamespace varnok {\nnamespace {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "// " << files[i].path << "\nconstexpr unsigned char kStream" << i << "[] = {";
        append_bytes(out, files[i].brotli);
        out << "\n};\nconstexpr std::string_view kScriptHashes" << i << "[] = {";
        for (const auto& hash : files[i].script_hashes) out << cpp_string(hash) << ", ";
        out << "\"\"};\n\n";
    }
    out << "constexpr EmbeddedAsset kAssets[] = {\n";
    for (const std::size_t i : layout->key_of_slot) {
        out << "    {" << cpp_string(files[i].path) << ", kStream" << i << ", " << files[i].content.size()
            << ", std::span(kScriptHashes" << i << ", " << files[i].script_hashes.size() << ")},\n";
    }
    out << "};\n\nconstexpr std::uint32_t kSeeds[] = {";
    for (const auto seed : layout->seeds) out << seed << ", ";
    out << "};\n\n}  // namespace\n\nCompiledFrontEnd compiled_front_end() { return {kAssets, kSeeds}; }\n\n"
           "}  // namespace varnok\n";
    return out.str();
}

int generate_table(const fs::path& dist, const fs::path& output) {
    auto files = collect_front_end(dist);
    if (!files || files->empty()) {
        std::fprintf(stderr, "embed_front_end: no front-end files under %s\n", dist.c_str());
        return 1;
    }
    if (!compress_all(*files)) {
        std::fprintf(stderr, "embed_front_end: Brotli compression failed\n");
        return 1;
    }
    const auto source = table_source(*files);
    if (!source || !write_if_changed(output, *source)) {
        std::fprintf(stderr, "embed_front_end: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

int generate_files(const fs::path& output, const std::string& function, std::span<char*> inputs) {
    const auto split = function.rfind("::");
    const std::string name_space = split == std::string::npos ? "varnok" : function.substr(0, split);
    const std::string name = split == std::string::npos ? function : function.substr(split + 2);
    std::ostringstream out;
    out << "// Generated by embed_front_end; do not edit.\n#include <span>\n\n#include \"config/embedded_file.hpp\"\n\n"
           "namespace "
        << name_space << " {\nnamespace {\n\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto content = read_file(inputs[i]);
        if (!content || content->empty()) {
            std::fprintf(stderr, "embed_front_end: cannot read %s, or it is empty\n", inputs[i]);
            return 1;
        }
        out << "constexpr unsigned char kFile" << i << "[] = {";
        append_bytes(out, *content);
        out << "\n};\n";
    }
    out << "\nconstexpr varnok::EmbeddedFile kFiles[] = {\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out << "    {" << cpp_string(fs::path(inputs[i]).filename().string()) << ", kFile" << i << "},\n";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const varnok::EmbeddedFile> " << name << "() { return kFiles; }\n\n}  // namespace "
        << name_space << "\n";
    if (!write_if_changed(output, out.str())) {
        std::fprintf(stderr, "embed_front_end: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (argc == 4 && std::string_view(args[1]) == "table") return generate_table(args[2], args[3]);
    if (argc >= 5 && std::string_view(args[1]) == "files") return generate_files(args[2], args[3], args.subspan(4));
    std::fprintf(stderr,
                 "usage: embed_front_end table <dist-dir> <out.cpp>\n"
                 "       embed_front_end files <out.cpp> <namespace::function> <file>...\n");
    return 2;
}
