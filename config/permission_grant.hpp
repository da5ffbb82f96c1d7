#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varnok {

// Who may make one shell call.
struct PermissionEntry {
    bool local_origin_only = true;     // only the application's own pages, not remote ones
    std::vector<std::string> windows;  // window labels
};

// "plugin:<module>|<command>" to its entries. A call that no entry allows is refused.
using PermissionGrant = std::map<std::string, std::vector<PermissionEntry>, std::less<>>;

// The front end's grant: the shell's default sets of its nine modules plus the full-screen
// switch, the file-open dialog and reading from an open file handle; window "main" only.
PermissionGrant front_end_permission_grant();

}  // namespace varnok
