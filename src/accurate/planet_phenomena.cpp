// The planets against the Sun and against each other.
#include "accurate/planet_phenomena.hpp"

#include <cmath>

#include <erfam.h>

#include "accurate/sky_geometry.hpp"
#include "accurate/time_search.hpp"

namespace pe {

namespace {

// Half the interval of the central differences of the rates, days.
constexpr double RateStepDays = 0.05;

// The longitude of first less second's (plus an offset), in (-pi, pi].
TimeFunction LongitudeGap(PlaceCache& cache, Body first, Body second, double offset, PlaceReading reading)
{
    // The cache is captured by reference, so the returned function must not outlive it; the
    // bodies, offset and reading are copies.
    return [&cache, first, second, offset, reading](double t) {
        const double a = EclipticAt(cache, first, t, reading).longitude;
        const double b = EclipticAt(cache, second, t, reading).longitude;
        // The wrapped difference is zero where first stands at second plus the offset: with a
        // planet at 190°, the Sun at 10° and an offset of 180°, the gap is 0. It also jumps by a
        // whole turn where the two are half a turn away from that, and such a jump is no event.
        return AngleDifference(a, b + offset);
    };
}

double Separation(PlaceCache& cache, Body first, Body second, double t)
{
    return AngleBetween(ApparentVectorAt(cache, first, t, PlaceReading::Direct),
                        ApparentVectorAt(cache, second, t, PlaceReading::Direct));
}

bool Inner(Body planet) { return planet == Body::Mercury || planet == Body::Venus; }

}  // namespace

std::vector<SunAlignmentEvent> FindSunAlignments(PlaceCache& cache, Body planet, double t0, double t1)
{
    std::vector<SunAlignmentEvent> out;
    const double offsets[2] = {0.0, ERFA_DPI};
    // The conjunctions of the whole span are appended before the first opposition, so the list
    // needs the sort at the end.
    for (const double offset : offsets) {
        if (offset != 0 && Inner(planet)) continue;  // an inner planet has no opposition
        const TimeFunction scan = LongitudeGap(cache, planet, Body::Sun, offset, PlaceReading::Interpolated);
        const TimeFunction exact = LongitudeGap(cache, planet, Body::Sun, offset, PlaceReading::Direct);
        for (const TimeZero& z : FindZeros(scan, t0, t1, 4.0, true)) {
            const double t = PolishZero(exact, z.t, 0.05);
            // The polish can carry an instant over an end of the span, so the bounds are tested on
            // the polished value. The end t1 is left out, so an event exactly there belongs to the
            // span that starts at t1.
            if (t < t0 || t >= t1) continue;
            SunAlignmentEvent e;
            e.utDays = t;
            e.separation = Separation(cache, planet, Body::Sun, t);
            if (offset != 0) e.alignment = SunAlignment::Opposition;
            else if (!Inner(planet)) e.alignment = SunAlignment::Conjunction;
            else {
                // The longitudes agree on both sides of the Sun, so the distances decide: Venus at
                // 0.28 AU with the Sun at 1.0 is inferior, at 1.72 superior.
                const double rp = EclipticAt(cache, planet, t, PlaceReading::Direct).distance;
                const double rs = EclipticAt(cache, Body::Sun, t, PlaceReading::Direct).distance;
                e.alignment = rp < rs ? SunAlignment::InferiorConjunction : SunAlignment::SuperiorConjunction;
            }
            out.push_back(e);
        }
    }
    // Two lists of at most a few each: a plain sort keeps them in time order.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j].utDays < out[j - 1].utDays; --j) std::swap(out[j], out[j - 1]);
    return out;
}

std::vector<ElongationEvent> FindGreatestElongations(PlaceCache& cache, Body planet, double t0, double t1)
{
    // The outer call picks the reading and returns the rate as a function of time, so the scan and
    // the polish share one formula. The inner function copies the planet and the reading, and so
    // stays valid after the outer call returns.
    const auto rate = [&cache, planet](PlaceReading reading) {
        return [&cache, planet, reading](double t) {
            const auto angle = [&](double u) {
                return AngleBetween(ApparentVectorAt(cache, planet, u, reading),
                                    ApparentVectorAt(cache, Body::Sun, u, reading));
            };
            return (angle(t + RateStepDays) - angle(t - RateStepDays)) / (2 * RateStepDays);
        };
    };
    std::vector<ElongationEvent> out;
    for (const TimeZero& z : FindZeros(rate(PlaceReading::Interpolated), t0, t1, 4.0)) {
        if (z.upward) continue;  // a least elongation, near a conjunction
        const double t = PolishZero(rate(PlaceReading::Direct), z.t, 0.5);
        if (t < t0 || t >= t1) continue;
        ElongationEvent e;
        e.utDays = t;
        e.angle = Separation(cache, planet, Body::Sun, t);
        // The wrapped gap keeps its sign across 0°: a planet at 5° with the Sun at 350° gives
        // +15°, east.
        e.east = LongitudeGap(cache, planet, Body::Sun, 0.0, PlaceReading::Direct)(t) > 0;
        out.push_back(e);
    }
    return out;
}

std::vector<StationEvent> FindStations(PlaceCache& cache, Body planet, double t0, double t1)
{
    const auto rate = [&cache, planet](PlaceReading reading) {
        return [&cache, planet, reading](double t) {
            const double a = EclipticAt(cache, planet, t - RateStepDays, reading).longitude;
            const double b = EclipticAt(cache, planet, t + RateStepDays, reading).longitude;
            // The difference is wrapped before the division: from 359.99° to 0.01° is +0.02° in
            // 0.1 day, a rate of 0.2° a day, not a leap backwards of nearly a turn.
            return AngleDifference(b, a) / (2 * RateStepDays);
        };
    };
    std::vector<StationEvent> out;
    for (const TimeZero& z : FindZeros(rate(PlaceReading::Interpolated), t0, t1, 2.0)) {
        const double t = PolishZero(rate(PlaceReading::Direct), z.t, 2.0);
        if (t < t0 || t >= t1) continue;
        // A rate falling through zero goes from eastward to westward motion, so a zero that is not
        // upward begins the retrograde arc.
        out.push_back(StationEvent{t, !z.upward, EclipticAt(cache, planet, t, PlaceReading::Direct).longitude});
    }
    return out;
}

std::vector<MeetingEvent> FindMeetings(PlaceCache& cache, Body first, Body second, double t0, double t1,
                                       double maxSeparation)
{
    const bool moon = first == Body::Moon || second == Body::Moon;
    const TimeFunction scan = LongitudeGap(cache, first, second, 0.0, PlaceReading::Interpolated);
    const TimeFunction exact = LongitudeGap(cache, first, second, 0.0, PlaceReading::Direct);
    // The Moon's instant stays the zero of the interpolated gap, so its separation and latitudes
    // are read from the same interpolated places; two planets use the direct ones throughout.
    const PlaceReading reading = moon ? PlaceReading::Interpolated : PlaceReading::Direct;
    std::vector<MeetingEvent> out;
    for (const TimeZero& z : FindZeros(scan, t0, t1, moon ? 1.0 : 2.0, true)) {
        const double rough = AngleBetween(ApparentVectorAt(cache, first, z.t, PlaceReading::Interpolated),
                                          ApparentVectorAt(cache, second, z.t, PlaceReading::Interpolated));
        // The 0.01° margin keeps a borderline pair for the exact test below: with a limit of 5°, a
        // rough 5.005° is still polished, then judged on its final separation.
        if (rough > maxSeparation + 0.01 * ERFA_DD2R) continue;
        const double t = moon ? z.t : PolishZero(exact, z.t, 0.5);
        if (t < t0 || t >= t1) continue;
        MeetingEvent e;
        e.utDays = t;
        e.separation = AngleBetween(ApparentVectorAt(cache, first, t, reading), ApparentVectorAt(cache, second, t, reading));
        if (e.separation > maxSeparation) continue;
        // The longitudes are equal here, so the signed latitudes alone decide: -1° passes north of
        // -3°.
        e.northOfSecond = EclipticAt(cache, first, t, reading).latitude > EclipticAt(cache, second, t, reading).latitude;
        out.push_back(e);
    }
    return out;
}

}  // namespace pe
