// GCC's comparison tracing also reports floating-point compares, which libFuzzer does not take.
#include <cstdint>

extern "C" {
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
