// One pass of the daily search's chain, from the instant to the time of day
// of the event, for each planet and for years near and far from 2000.
#include <benchmark/benchmark.h>

#include "calendar/calendar.hpp"
#include "classic/ephemeris.hpp"
#include "classic/timing.hpp"

namespace pe {
namespace {

constexpr long double BucharestLatitude = 44.4139L;    // degrees
constexpr long double BucharestLongitude = 1.7397541L;  // hours east

void ChainPass(benchmark::State& state)
{
    const auto planet = static_cast<PlanetIndex>(state.range(0));
    const auto year = static_cast<Int16>(state.range(1));
    const Real48 latitude = BucharestLatitude;
    const Real48 longitude = BucharestLongitude;
    const Int16 clockZone = 0;
    ElementArrays elements;

    for (auto _ : state) {
        // 1 March at a trial time of 0h.
        const JulianDay jd = JulianDayOfInstant(0, 0, 0, 0, 1, 3, year, Real48(0.0L));
        Real48 X, Y, Z;
        SunPosition(jd, X, Y, Z);
        PlanetElements(jd, elements.NodeLongitude, elements.Inclination, elements.Eccentricity,
                       elements.SemiMajorAxis, elements.PerihelionArgument, elements.MeanAnomaly,
                       planet);
        Real48 rightAscension, declination;
        PlanetPlace(elements.SemiMajorAxis[planet], elements.Eccentricity[planet],
                    elements.PerihelionArgument[planet], elements.NodeLongitude[planet],
                    elements.Inclination[planet], jd, X, Y, Z, rightAscension, declination,
                    elements.MeanAnomaly[planet]);
        Real48 eventSidereal;
        RiseSetFromTransit(PlanetHorizon, latitude, declination, rightAscension, eventSidereal,
                           Rising);
        Real48 eventTime, secondTime;
        Int16 secondFlag = 0;
        EventLegalTime(jd, longitude, eventSidereal, eventTime, secondTime, clockZone, secondFlag);
        benchmark::DoNotOptimize(eventTime);
        benchmark::DoNotOptimize(secondTime);
        benchmark::DoNotOptimize(secondFlag);
    }
}

BENCHMARK(ChainPass)
    ->ArgNames({"planet", "year"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {-4000, 2000, 9000}});

}  // namespace
}  // namespace pe

BENCHMARK_MAIN();
