// The seasons and the apsides: the Sun's longitude through the quarters, the
// Earth's, the Moon's and the planets' nearest and farthest points.
#pragma once

#include <vector>

#include "accurate/place_cache.hpp"
#include "common/events.hpp"

namespace pe {

// One season's beginning.
struct Season {
    double utDays = 0;  // UT, days from JD 2451545.0
    int quarter = 0;    // 0 the March equinox, 1 the June solstice, 2 September, 3 December
};

// FindSeasons
//
// Given:
//   cache    the run's place cache
//   t0, t1   the span, UT days from JD 2451545.0
// Returned:
//   every equinox and solstice in [t0, t1), in time order
//
// Notes:
//  1. The instants at which the Sun's apparent geocentric longitude on the
//     true ecliptic of date is 0°, 90°, 180° and 270°: the zeros of four
//     times the longitude (a 5-day grid, the Sun moving under 20° of it),
//     polished on the direct places.
std::vector<Season> FindSeasons(PlaceCache& cache, double t0, double t1);

// Which end of the orbit.
enum class Apsis : int { Nearest, Farthest };

// One apsis.
struct ApsisEvent {
    double utDays = 0;
    Apsis apsis = Apsis::Nearest;
    double distanceAu = 0;
};

// FindEarthApsides
//
// Given:
//   cache    the run's place cache (for Delta T)
//   t0, t1   the span, UT days from JD 2451545.0
// Returned:
//   the Earth's perihelia and aphelia in [t0, t1): the extrema of the
//   Earth's heliocentric distance (the Earth's centre, not the Earth-Moon
//   barycentre: its month's wobble of 4,700 km moves the instant by up to
//   a day and a half, as the almanacs' dates show)
//
// Notes:
//  1. eraEpv00's position and velocity, the rate of the distance p.v/|p|
//     exact, on a 5-day grid (the extrema are six months apart).
std::vector<ApsisEvent> FindEarthApsides(PlaceCache& cache, double t0, double t1);

// FindMoonApsides
//
// Given:
//   cache    the run's place cache (for Delta T)
//   t0, t1   the span
// Returned:
//   the Moon's perigees and apogees: the extrema of the geocentric distance
//   of its centre (ELP/MPP02's position and velocity; a 1-day grid, the
//   extrema 12 to 16 days apart)
std::vector<ApsisEvent> FindMoonApsides(PlaceCache& cache, double t0, double t1);

// FindPlanetApsides
//
// Given:
//   cache    the run's place cache (for Delta T)
//   planet   Mercury to Neptune
//   t0, t1   the span
// Returned:
//   the planet's perihelia and aphelia: the extrema of its heliocentric
//   distance in VSOP87 (with the theory's analytic rate)
//
// Notes:
//  1. The distance is the Sun's centre's, not the solar system's
//     barycentre's: the Sun's own wobble (Jupiter's 0.005 AU) gives Uranus
//     and Neptune, whose orbits are nearly circles, more than one extremum
//     a passage at times. Each is listed as found.
std::vector<ApsisEvent> FindPlanetApsides(PlaceCache& cache, Body planet, double t0, double t1);

}  // namespace pe
