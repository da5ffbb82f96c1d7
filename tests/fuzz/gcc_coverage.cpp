// Coverage feedback for readers instrumented by GCC, which can emit only -fsanitize-coverage=trace-pc
// and trace-cmp. libFuzzer dropped its own trace-pc hook (the build links a copy of the runtime with
// that symbol weakened), so block transitions are hashed into libFuzzer's extra counters here, the
// way edge coverage is approximated without compiler-assigned guards.
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kEdgeCounters = std::size_t{1} << 16;

// libFuzzer reads, and clears before every run, whatever lies in this section.
__attribute__((section("__libfuzzer_extra_counters"), used)) std::uint8_t edge_counters[kEdgeCounters];

thread_local std::uintptr_t previous_block = 0;

}  // namespace

extern "C" {

// Not traced itself: the hook would call itself.
__attribute__((no_sanitize_coverage, no_sanitize("address", "undefined"))) void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uintptr_t block = (pc ^ (pc >> 16)) & (kEdgeCounters - 1);
    ++edge_counters[block ^ previous_block];
    // Shifted so that A→B and B→A, and a block's edge to itself, land apart.
    previous_block = block >> 1;
}

// GCC's comparison tracing also reports floating-point compares, which libFuzzer does not take.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
