// The places of the bodies during one run, from ephemeris values on a coarse
// grid of instants and interpolation between them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "accurate/apparent_place.hpp"
#include "accurate/vsop87.hpp"

namespace pe {

// Grid steps, days of TT. Chosen so that the interpolation error stays under
// 0.2" (0.013 s of the Earth's rotation; 0.07-0.13" measured over 1000-3000,
// most of it the Earth's and the nutation's four-day steps; checked in the
// tests against direct evaluation): the Earth's orbit
// and the nutation's shortest large term (13.7 d, 0.23") are smooth over
// days; Mercury's geocentric motion near inferior conjunction and the Moon's
// over half a day. The Earth and the nutation are costly calls (about 40 and
// 50 microseconds); the planets' and the Moon's series are computed in
// blocks (below and note 4).
inline constexpr double EarthStepDays = 4.0;
inline constexpr double EquatorStepDays = 4.0;
inline constexpr double SunStepDays = 1.0;
inline constexpr double PlanetStepDays = 0.5;
inline constexpr double MoonStepDays = 0.5;

// The planets' heliocentric series (a thousand to five thousand terms, 40 to
// 220 microseconds a call, a fifteenth of that a grid instant when computed
// in blocks of Vsop87BlockMax) are interpolated in turn from a grid of their
// own, steps in days of TT fitted to each orbit's curvature: the cubic's
// error stays under 0.01" as seen from the Earth at its nearest (measured
// over 1000-3000; checked in the tests). Mercury to Neptune.
inline constexpr double HeliocentricStepDays[7] = {0.5, 2.0, 4.0, 8.0, 8.0, 8.0, 8.0};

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
//  4. A planet's geocentric node takes the planet from its heliocentric grid
//     (HeliocentricStepDays), interpolated the same way; the Moon's takes
//     the lunar series computed in blocks on its own grid instants.
//  5. Values are kept for the run; past MaxNodes in one table the table is
//     emptied (the values are recomputed as needed, identically).
class PlaceCache {
public:
    // A run's cache: Delta T from DeltaTSeconds, or fixed at the seconds given
    // for the whole run.
    explicit PlaceCache(std::optional<double> fixedDeltaTSeconds = std::nullopt)
        : fixedDeltaTSeconds_(fixedDeltaTSeconds)
    {
    }

    // PlaceAt
    //
    // Given:
    //   body     any Body
    //   utDays   UT (taken as UT1), days from JD 2451545.0
    // Returned:
    //   the apparent place on the true equator of date and the sidereal time
    PlaceOfDate PlaceAt(Body body, double utDays);

    // The same, without interpolation (for the tests of the interpolation).
    PlaceOfDate DirectPlaceAt(Body body, double utDays) const;

    // TT - UT, days, at a UT instant (days from JD 2451545.0).
    double DeltaTDays(double utDays) const;

    static constexpr std::size_t MaxNodes = 200000;
    static constexpr std::size_t MaxBlocks = MaxNodes / Vsop87BlockMax;

private:
    EarthState EarthAt(double ttDays);
    const EquatorOfDate& EquatorNode(std::int64_t k);
    const EarthState& EarthNode(std::int64_t k);
    const StateVector& BodyNode(Body body, std::int64_t k);
    EquatorOfDate EquatorAt(double ttDays);
    StateVector HeliocentricAt(Body planet, double ttDays);
    const StateVector& HeliocentricNode(Body planet, std::int64_t k);
    static double SourceStepDays(Body body);

    // The grid steps of the last call, per body and for the nutation: most
    // calls fall in the same step as the one before. (Elements of an
    // unordered_map keep their addresses until the table is emptied.)
    struct BodyStep {
        std::int64_t k = 0;
        const StateVector* a = nullptr;
        const StateVector* b = nullptr;
    };
    struct EquatorStep {
        std::int64_t k = 0;
        const EquatorOfDate* nodes[4] = {nullptr, nullptr, nullptr, nullptr};
    };

    std::optional<double> fixedDeltaTSeconds_;
    std::unordered_map<std::int64_t, EarthState> earth_;
    std::unordered_map<std::int64_t, EquatorOfDate> equator_;
    std::array<std::unordered_map<std::int64_t, StateVector>, 10> bodies_;
    using HeliocentricBlock = std::array<StateVector, Vsop87BlockMax>;
    std::array<std::unordered_map<std::int64_t, HeliocentricBlock>, 10> heliocentric_;
    std::array<BodyStep, 10> lastBodyStep_{};
    EquatorStep lastEquatorStep_{};
};

}  // namespace pe
