#pragma once

#include <string>
#include <string_view>

#include "config/permission_grant.hpp"

namespace varnok::platform {

// Where a call comes from.
struct CallSource {
    std::string window_label;
    bool local_origin = false;  // the page is one of the application's own
};

// True when an entry of the grant for `command` ("plugin:<module>|<command>") admits the source.
bool grant_allows(const PermissionGrant& grant, std::string_view command, const CallSource& source);

}  // namespace varnok::platform
