#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nclr.hpp"
#include "fuzz_input.hpp"

// Input: NCLR length (u16), the NCLR, then the NCGR drawn through its palette (or a grey ramp).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [nclr, ncgr] = varnok::fuzz::split_input(varnok::fuzz::input_view(data, size));
    const bool transparent = size > 0 && (data[0] & 0x80) != 0;
    auto palette = varnok::parse_nclr(nclr, transparent);
    varnok::Palette used = palette ? *palette : varnok::Palette{};
    if (!palette) {
        for (std::uint8_t i = 0; i < 16; ++i) used.push_back({static_cast<std::uint8_t>(i * 16), 0, 0, 255});
    }
    (void)varnok::decode_ncgr(ncgr, used);
    (void)varnok::decode_battle_ncgr(ncgr, used);
    return 0;
}
