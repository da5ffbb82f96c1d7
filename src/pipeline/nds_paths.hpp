#pragma once

#include <string_view>

namespace varnok {

// File-system paths inside the NDS images that verification checks and the bake reads.
inline constexpr std::string_view kBattleSpriteArchive = "/a/0/0/4";
inline constexpr std::string_view kBattleSoundArchive = "/sx_sound_data.sdat";
inline constexpr std::string_view kFollowerArchive = "/a/0/8/1";
inline constexpr std::string_view kIconArchive = "/varntool/icongra/oy_varn_icon.narc";
inline constexpr std::string_view kIconArchiveFallback = "/varntool/icongra/varn_icon.narc";
inline constexpr std::string_view kOsserySoundArchive = "/data/sound/oy_sound_data.sdat";

}  // namespace varnok
