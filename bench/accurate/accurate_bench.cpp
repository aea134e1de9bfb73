// The accurate method's cost per local date: one body's phenomenon searched
// date after date over a year, a run object per pass (so the ephemeris grid
// is built within the timing), and all bodies and phenomena in one run (the
// Earth and the nutation shared).
#include <benchmark/benchmark.h>

#include "accurate/accurate_method.hpp"

namespace {

using namespace pe;

constexpr int Days = 365;
const GeodeticSite Bucharest{44.4139, 26.0963, 0};

double DateStart(int i) { return 7305.0 - 0.5 - 2.0 / 24.0 + i; }  // 2020 from local 00:00, +2

void SearchYear(AccurateMethod& method, Body body, Phenomenon event)
{
    for (int i = 0; i < Days; ++i) {
        SpanEvents e = method.Search(body, event, UtInstantOf(DateStart(i)), UtInstantOf(DateStart(i + 1)));
        benchmark::DoNotOptimize(e);
    }
}

void BM_OneCase(benchmark::State& state)
{
    const Body body = static_cast<Body>(state.range(0));
    const Phenomenon event = static_cast<Phenomenon>(state.range(1));
    for (auto _ : state) {
        AccurateMethod method(Bucharest);
        SearchYear(method, body, event);
    }
    // Seconds per local date.
    state.counters["per_date"] = benchmark::Counter(
        Days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneCase)
    ->ArgNames({"body", "event"})
    ->ArgsProduct({{1, 3, 4, 7, 8, 9}, {0, 2}})
    ->Args({8, 3})
    ->Unit(benchmark::kMillisecond);

void BM_AllBodiesAllEvents(benchmark::State& state)
{
    for (auto _ : state) {
        AccurateMethod method(Bucharest);
        for (int i = 0; i < Days; ++i)
            for (int b = 1; b <= 9; ++b)
                for (int e = 0; e < 3; ++e) {
                    SpanEvents r = method.Search(static_cast<Body>(b), static_cast<Phenomenon>(e),
                                                 UtInstantOf(DateStart(i)), UtInstantOf(DateStart(i + 1)));
                    benchmark::DoNotOptimize(r);
                }
    }
    // Seconds per local date and column (27 columns).
    state.counters["per_date_column"] = benchmark::Counter(
        Days * 27, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllBodiesAllEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
