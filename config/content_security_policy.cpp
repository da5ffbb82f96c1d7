/*
 * Builds the content security policy as a list of directives and turns it into header text. The
 * fixed policy is the base; page_policy extends a copy of it with the hashes and nonces of one
 * page, and csp_text writes the result. Hash and nonce sources share one base64 helper and come
 * already wrapped in the single quotes that the policy syntax needs.
 */
#include "config/content_security_policy.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>

namespace varnok {
namespace {

// The origin under which the web view reaches the "local-asset" scheme over plain http.
constexpr const char* kLocalAssetHttpOrigin = "http://local-asset.localhost";

std::string base64(std::span<const unsigned char> bytes) {
    // Every started group of 3 bytes takes 4 characters: 16 nonce bytes give 24, 32 digest bytes
    // give 44. EVP_EncodeBlock also writes a closing zero, which lands on the string's own
    // terminator and is not counted in its result.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

void add_sources(ContentSecurityPolicy& policy, std::string_view name, std::span<const std::string> sources) {
    auto directive = std::ranges::find(policy, name, &CspDirective::name);
    // insert returns an iterator to the new directive, which replaces the end iterator before it
    // is used below.
    if (directive == policy.end()) directive = policy.insert(policy.end(), CspDirective{std::string(name), {}});
    directive->sources.insert(directive->sources.end(), sources.begin(), sources.end());
}

}  // namespace

ContentSecurityPolicy front_end_content_security_policy() {
    return {
        {"default-src", {"'self'", "local-asset:", kLocalAssetHttpOrigin}},
        {"script-src", {"'self'"}},
        {"connect-src", {"'self'", "local-asset:", kLocalAssetHttpOrigin, "http:", "ws:", "https:", "wss:"}},
        {"img-src", {"'self'", "local-asset:", kLocalAssetHttpOrigin, "data:", "blob:"}},
        {"media-src", {"'self'", "local-asset:", kLocalAssetHttpOrigin, "blob:"}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
    };
}

std::string csp_text(const ContentSecurityPolicy& policy) {
    std::string text;
    for (const auto& directive : policy) {
        if (!text.empty()) text += "; ";
        text += directive.name;
        for (const auto& source : directive.sources) text.append(" ").append(source);
    }
    return text;
}

std::string csp_hash_source(std::string_view script) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    // The digest covers the exact bytes, so even a changed blank in the script gives a different
    // source.
    SHA256(reinterpret_cast<const unsigned char*>(script.data()), script.size(), digest.data());
    return "'sha256-" + base64(digest) + "'";
}

std::optional<std::string> csp_nonce_source() {
    std::array<unsigned char, 16> random{};
    // RAND_bytes reports success with 1 alone; any other result means the buffer must not be used.
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return std::nullopt;
    return "'nonce-" + base64(random) + "'";
}

ContentSecurityPolicy page_policy(ContentSecurityPolicy policy, std::span<const std::string> script_sources,
                                  std::span<const std::string> style_sources) {
    // The policy was taken by value, so one answer's nonces do not pile up in the caller's copy.
    add_sources(policy, "script-src", script_sources);
    add_sources(policy, "style-src", style_sources);
    return policy;
}

}  // namespace varnok
