// The program's own sine and cosine against the C library's sinl, cosl and
// sincosl, over three ranges of arguments: inside the kernel's range (no
// reduction), the angles the method meets most (below 200 radians), and up
// to the largest it meets (about 13,400 radians, the sidereal time's slow
// terms in year 32767). Throughput over a fixed table of arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/sincos.hpp"

namespace pe {
namespace {

std::vector<long double> Arguments(long double limit)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<long double> x(4096);
    for (long double& v : x) v = static_cast<long double>(uniform(random)) * limit;
    return x;
}

constexpr long double Limits[] = {0.78L, 200.0L, 13400.0L};

template <class F>
void Run(benchmark::State& state, F f)
{
    const std::vector<long double> x = Arguments(Limits[state.range(0)]);
    for (auto _ : state) {
        for (long double v : x) benchmark::DoNotOptimize(f(v));
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * x.size()));
}

void OwnSin(benchmark::State& s) { Run(s, [](long double v) { return Sin(v); }); }
void LibSinl(benchmark::State& s) { Run(s, [](long double v) { return sinl(v); }); }
void OwnCos(benchmark::State& s) { Run(s, [](long double v) { return Cos(v); }); }
void LibCosl(benchmark::State& s) { Run(s, [](long double v) { return cosl(v); }); }
void OwnSinCos(benchmark::State& s)
{
    Run(s, [](long double v) {
        const SineCosine t = SinCos(v);
        return t.sine + t.cosine;
    });
}
void LibSincosl(benchmark::State& s)
{
    Run(s, [](long double v) {
        long double sine, cosine;
        sincosl(v, &sine, &cosine);
        return sine + cosine;
    });
}

// Argument 0: |x| < 0.78, 1: |x| < 200, 2: |x| < 13,400.
BENCHMARK(OwnSin)->DenseRange(0, 2);
BENCHMARK(LibSinl)->DenseRange(0, 2);
BENCHMARK(OwnCos)->DenseRange(0, 2);
BENCHMARK(LibCosl)->DenseRange(0, 2);
BENCHMARK(OwnSinCos)->DenseRange(0, 2);
BENCHMARK(LibSincosl)->DenseRange(0, 2);

}  // namespace
}  // namespace pe
