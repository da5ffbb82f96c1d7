/*
 * Times LZ10 and LZ11 in both directions on one shared input of exactly 1 MiB. The decoders read
 * streams that the fixture compressors make once per process from that same input. The rates count
 * uncompressed bytes throughout, so compression and decompression figures can be compared
 * directly.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "codecs/lz/lz.hpp"
#include "fixtures/lz_encoder.hpp"

namespace varnok {
namespace {

// About 1 MiB shaped like tile data: runs, repeated rows and some noise.
const Bytes& compressible_input() {
    static const Bytes data = [] {
        // The fixed seed gives the same binary the same bytes in every run, so timings stay
        // comparable.
        std::mt19937 rng(42);
        Bytes out;
        out.reserve(1 << 20);
        while (out.size() < (1u << 20)) {
            switch (rng() % 4) {
                case 0: out.insert(out.end(), 4 + rng() % 60, static_cast<std::uint8_t>(rng() % 16)); break;
                case 1: {
                    // Copies 3 to 42 bytes from at most 4,096 back. A distance shorter than the
                    // length rereads bytes just written, so a distance of 1 repeats the last byte.
                    // On empty output the distance is 1, the loop test 1 <= 0 fails and nothing is
                    // added.
                    const std::size_t back = 1 + rng() % std::min<std::size_t>(out.size() + 1, 4096);
                    const std::size_t n = 3 + rng() % 40;
                    for (std::size_t i = 0; i < n && back <= out.size(); ++i) out.push_back(out[out.size() - back]);
                    break;
                }
                default: out.push_back(static_cast<std::uint8_t>(rng())); break;
            }
        }
        // The last run or copy may overshoot, by 62 bytes at most, so the excess is cut off.
        out.resize(1 << 20);
        return out;
    }();
    return data;
}

template <RomResult<Bytes> (*Decode)(ByteView)>
void decode(benchmark::State& state, const Bytes& stream) {
    for (auto _ : state) {
        auto out = Decode(stream);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * compressible_input().size()));
    // Compressed over uncompressed size: a stream of 262,144 bytes gives 0.25, and lower means
    // tighter packing.
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(compressible_input().size());
}

void BM_Lz10Decompress(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the input is then compressed only once.
    static const Bytes stream = fixtures::lz10_compress(compressible_input());
    decode<lz10_decompress>(state, stream);
}
BENCHMARK(BM_Lz10Decompress)->Unit(benchmark::kMillisecond);

void BM_Lz11Decompress(benchmark::State& state) {
    static const Bytes stream = fixtures::lz11_compress(compressible_input());
    decode<lz11_decompress>(state, stream);
}
BENCHMARK(BM_Lz11Decompress)->Unit(benchmark::kMillisecond);

// The test-side compressors feed the sample ROM builder, so their speed matters too.
template <class Compress>
void compress(benchmark::State& state, Compress compressor) {
    for (auto _ : state) {
        auto out = compressor(compressible_input());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * compressible_input().size()));
}

void BM_Lz10Compress(benchmark::State& state) { compress(state, fixtures::lz10_compress); }
BENCHMARK(BM_Lz10Compress)->Unit(benchmark::kMillisecond);

void BM_Lz11Compress(benchmark::State& state) {
    // The helper calls its argument with the input alone, and the lambda gives lz11_compress that
    // shape.
    compress(state, [](ByteView in) { return fixtures::lz11_compress(in); });
}
BENCHMARK(BM_Lz11Compress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnok
