#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};

// Directives in the order they are written.
using ContentSecurityPolicy = std::vector<CspDirective>;

// The front end's fixed policy.
ContentSecurityPolicy front_end_content_security_policy();

// "name source source; name source": one blank between sources, "; " between directives.
std::string csp_text(const ContentSecurityPolicy& policy);

// The hash source of a script: "'sha256-" + base64 of its SHA-256 digest + "'".
std::string csp_hash_source(std::string_view script);

// A fresh "'nonce-...'" source (128 random bits); nullopt when the system has no randomness.
std::optional<std::string> csp_nonce_source();

// The policy of one HTML answer: `script_sources` added to script-src and `style_sources` to
// style-src (a directive that is missing is appended).
ContentSecurityPolicy page_policy(ContentSecurityPolicy policy, std::span<const std::string> script_sources,
                                  std::span<const std::string> style_sources);

}  // namespace varnok
