/*
 * Decides whether a grant admits a command from a given page: unlisted commands are refused, and a
 * listed one needs a single entry that fits both origin and window.
 */
#include "platform/permission_check.hpp"

#include <algorithm>

namespace varnok::platform {

bool grant_allows(const PermissionGrant& grant, std::string_view command, const CallSource& source) {
    const auto found = grant.find(command);
    if (found == grant.end()) return false;
    return std::ranges::any_of(found->second, [&](const PermissionEntry& entry) {
        return (source.local_origin || !entry.local_origin_only) &&
               std::ranges::find(entry.windows, source.window_label) != entry.windows.end();
    });
}

}  // namespace varnok::platform
