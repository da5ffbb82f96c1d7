#pragma once

#include <cstdint>

#include "pipeline/records.hpp"

namespace varnok {

// The progress events of one bake, in the order they are sent.
RomBakeProgress slot1_started_event();
RomBakeProgress slot1_done_event();
RomBakeProgress slot2_started_event();
RomBakeProgress slot2_done_event();
RomBakeProgress battle_species_event(std::uint64_t species, std::uint64_t species_total);
RomBakeProgress cries_started_event(std::uint64_t species_total);
RomBakeProgress follower_species_event(std::uint64_t species, std::uint64_t species_total);
RomBakeProgress slot5_started_event();
RomBakeProgress bake_done_event();

// Species loops report after every 50th species and after the last one.
inline bool is_progress_species(std::uint64_t species, std::uint64_t species_total) {
    return species % 50 == 0 || species == species_total;
}

}  // namespace varnok
