/*
 * Copies the input into an in-memory ROM file and reads its file system.
 */
#include "containers/nds/nitro_fs.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = varnok::memory_rom_file(varnok::Bytes(data, data + size));
    (void)varnok::read_nitro_fs(*file);
    return 0;
}
