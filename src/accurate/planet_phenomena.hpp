// The planets against the Sun and against each other: conjunctions and
// oppositions, greatest elongations, stationary points, and the meetings of
// two bodies in longitude.
#pragma once

#include <vector>

#include "accurate/place_cache.hpp"
#include "common/events.hpp"

namespace pe {

// A planet's alignment with the Sun.
enum class SunAlignment : int {
    Conjunction,          // Mars to Neptune: behind the Sun
    InferiorConjunction,  // Mercury, Venus: between the Earth and the Sun
    SuperiorConjunction,  // Mercury, Venus: beyond the Sun
    Opposition,           // Mars to Neptune: opposite the Sun
};

struct SunAlignmentEvent {
    double utDays = 0;
    SunAlignment alignment = SunAlignment::Conjunction;
    double separation = 0;  // radians: the angle from the Sun at the instant
};

// FindSunAlignments
//
// Given:
//   cache    the run's place cache
//   planet   Mercury to Neptune
//   t0, t1   the span, UT days from JD 2451545.0
// Returned:
//   the conjunctions (inferior and superior for Mercury and Venus) and the
//   oppositions (Mars to Neptune) in [t0, t1)
//
// Notes:
//  1. The instants at which the planet's apparent geocentric ecliptic
//     longitude equals the Sun's, or the Sun's plus 180°: the almanacs'
//     definition. A 4-day grid (the difference turns at most 2.5° a day),
//     polished on the direct places.
//  2. A conjunction of Mercury or Venus is inferior when the planet is
//     nearer than the Sun.
std::vector<SunAlignmentEvent> FindSunAlignments(PlaceCache& cache, Body planet, double t0, double t1);

// A greatest elongation of Mercury or Venus.
struct ElongationEvent {
    double utDays = 0;
    bool east = false;  // in the evening sky: the planet's longitude exceeds the Sun's
    double angle = 0;   // radians: the angle between the planet and the Sun
};

// FindGreatestElongations
//
// Given:
//   cache    the run's place cache
//   planet   Mercury or Venus
//   t0, t1   the span
// Returned:
//   the maxima of the planet's angle from the Sun (the elongation along the
//   great circle, as the almanacs give it) in [t0, t1)
//
// Notes:
//  1. The zeros of the angle's rate (central differences of 0.05 day) going
//     downward, on a 4-day grid, polished on the direct places: the
//     extremum is flat, its instant is good to seconds, the angle to well
//     under 0.1".
std::vector<ElongationEvent> FindGreatestElongations(PlaceCache& cache, Body planet, double t0, double t1);

// A stationary point.
struct StationEvent {
    double utDays = 0;
    bool retrograde = false;  // the motion turns westward (else eastward again)
    double longitude = 0;     // radians: where on the ecliptic it stands
};

// FindStations
//
// Given:
//   cache    the run's place cache
//   planet   Mercury to Neptune
//   t0, t1   the span
// Returned:
//   the instants at which the planet's apparent geocentric ecliptic
//   longitude stands still: the beginning (retrograde) and the end of its
//   westward motion, in [t0, t1)
//
// Notes:
//  1. The zeros of the longitude's rate (central differences of 0.05 day),
//     on a 2-day grid, polished over 2 days on the direct places: near the
//     station Neptune's rate changes by only 0.3" a day in a day, where the
//     interpolated places' error in rate would move the instant by hours.
std::vector<StationEvent> FindStations(PlaceCache& cache, Body planet, double t0, double t1);

// A meeting of two bodies in longitude.
struct MeetingEvent {
    double utDays = 0;
    double separation = 0;  // radians: their angle apart at the instant
    bool northOfSecond = false;  // the first body passes north of the second
};

// FindMeetings
//
// Given:
//   cache    the run's place cache
//   first, second   the Moon and a planet, or two planets
//   t0, t1   the span
//   maxSeparation   radians: meetings wider than this are left out
// Returned:
//   the instants at which the two bodies' apparent geocentric ecliptic
//   longitudes are equal, in [t0, t1), with their separation
//
// Notes:
//  1. In ecliptic longitude, as the conjunctions with the Sun: one angle for
//     every conjunction of this list; the Moon and the planets move along
//     the ecliptic, so the instant is close to the least separation (the
//     offices' right ascension tilts the line of the meeting by up to 23°
//     and moves the instant by up to an hour for the Moon).
//  2. A 1-day grid for the Moon (13° a day against the planets), 2 days for
//     two planets (which meet up to three times in a retrograde loop). Two
//     planets' meetings are polished on the direct places: their
//     difference moves as slowly as 0.01° a day, where the interpolated
//     places' 0.01" would be a minute. The Moon's moves 12° a day, so the
//     interpolated places are within 0.1 s of the direct ones' instant.
//  3. A meeting wider than maxSeparation by the interpolated places (by
//     more than 0.01°) is left out before its polish.
std::vector<MeetingEvent> FindMeetings(PlaceCache& cache, Body first, Body second, double t0, double t1,
                                       double maxSeparation = 3.14159265358979323846);

}  // namespace pe
