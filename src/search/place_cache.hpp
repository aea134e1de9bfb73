// The places of the bodies during one run, from ephemeris values on a coarse
// grid of instants and interpolation between them.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ephemeris/apparent_place.hpp"

namespace pe {

// Grid steps, days of TT. Chosen so that the interpolation error stays under
// 0.01" for the Earth, the nutation and the Sun and under 0.1" for the
// planets and the Moon (checked in the tests against direct evaluation):
// the Earth's orbit and the nutation's shortest large term (13.7 d, 0.23")
// are smooth over days; Mercury's geocentric motion near inferior conjunction
// and the Moon's over half a day.
inline constexpr double EarthStepDays = 2.0;
inline constexpr double EquatorStepDays = 2.0;
inline constexpr double SunStepDays = 1.0;
inline constexpr double PlanetStepDays = 0.5;
inline constexpr double MoonStepDays = 0.5;

// What the search needs of a body at one instant.
struct PlaceOfDate {
    Vector3 trueOfDate{};     // apparent geocentric vector, true equator of date, AU
    double siderealTime = 0;  // Greenwich apparent sidereal time, radians
};

// PlaceCache
//
// Notes:
//  1. Grid instants are whole multiples of the step from J2000 TT, so a
//     value never depends on which instants were asked before: every call
//     gives the same bits whatever the order of the calls.
//  2. The Earth (eraEpv00, the costly call) and the precession-nutation
//     (eraPnm06a) are computed once per grid instant and shared by every
//     body; each body's apparent place once per its own grid instant.
//  3. The Earth and the bodies are interpolated by cubic Hermite polynomials
//     from positions and velocities at the two neighbouring grid instants;
//     the matrix and the equation of the origins by four-point Lagrange
//     interpolation; the barycentric velocity (only for aberration) linearly.
//  4. Values are kept for the run; past MaxNodes in one table the table is
//     emptied (the values are recomputed as needed, identically).
class PlaceCache {
public:
    // PlaceAt
    //
    // Given:
    //   body     any Body
    //   utDays   UT (taken as UT1), days from JD 2451545.0
    // Returned:
    //   the apparent place on the true equator of date and the sidereal time
    PlaceOfDate PlaceAt(Body body, double utDays);

    // The same, without interpolation (for the tests of the interpolation).
    static PlaceOfDate DirectPlaceAt(Body body, double utDays);

    // TT - UT, days, at a UT instant (days from JD 2451545.0).
    static double DeltaTDays(double utDays);

    static constexpr std::size_t MaxNodes = 200000;

private:
    EarthState EarthAt(double ttDays);
    const EquatorOfDate& EquatorNode(std::int64_t k);
    const EarthState& EarthNode(std::int64_t k);
    const StateVector& BodyNode(Body body, std::int64_t k);
    EquatorOfDate EquatorAt(double ttDays);

    std::unordered_map<std::int64_t, EarthState> earth_;
    std::unordered_map<std::int64_t, EquatorOfDate> equator_;
    std::array<std::unordered_map<std::int64_t, StateVector>, 10> bodies_;
};

}  // namespace pe
