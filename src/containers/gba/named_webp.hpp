#pragma once

#include <map>
#include <string>

#include "io/bytes.hpp"

namespace varnok {

// WebP files keyed by the asset name the bake writes them under, in ascending byte order of name.
using NamedWebp = std::map<std::string, Bytes>;

}  // namespace varnok
