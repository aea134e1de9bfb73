// The places of the bodies during one run, from ephemeris values on a coarse
// grid of instants and interpolation between them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "accurate/apparent_place.hpp"
#include "accurate/node_store.hpp"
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
inline constexpr double EarthStepDays = 8.0;
inline constexpr double EquatorStepDays = 4.0;
inline constexpr double SunStepDays = 2.0;
inline constexpr double PlanetStepDays = 1.0;
inline constexpr double MoonStepDays = 1.0;

// The planets' heliocentric series (a thousand to five thousand terms, 40 to
// 220 microseconds a call, a fifteenth of that a grid instant when computed
// in blocks of Vsop87BlockMax) are interpolated in turn from a grid of their
// own, steps in days of TT fitted to each orbit's curvature: the cubic's
// error stays under 0.01" as seen from the Earth at its nearest (measured
// over 1000-3000; checked in the tests). Mercury to Neptune.
inline constexpr double HeliocentricStepDays[7] = {0.5, 2.0, 4.0, 8.0, 8.0, 8.0, 8.0};

// PlaceCache
//
// Notes:
//  1. Grid instants are whole multiples of the step from J2000 TT, so a
//     value never depends on which instants were asked before: every call
//     gives the same bits whatever the order of the calls.
//  2. The Earth (eraEpv00, the costly call) and the precession-nutation
//     (EquatorOfDateAbridged) are computed once per grid instant and shared by every
//     body; each body's apparent place once per its own grid instant.
//  3. The bodies are interpolated by the Hermite polynomial of degree 7
//     through the positions and velocities at the four grid instants around
//     the instant (its Newton coefficients kept per step), so their grids
//     are a day (the Sun's two) where a cubic needed half a day; the Earth
//     the same way on an 8-day grid (a cubic through two instants 8 days
//     apart would put the Sun 0.18" off);
//     the matrix and the equation of the origins by four-point Lagrange
//     interpolation, as is the barycentric velocity (only for aberration).
//  4. A planet's geocentric node takes the planet from its heliocentric grid
//     (HeliocentricStepDays), by cubic Hermite polynomials; the Moon's takes
//     the lunar series computed in blocks on its own grid instants.
//  5. The nodes are kept in a NodeStore, shared by every cache given the
//     same store (the threads of a run, the sites of a sites run, the
//     requests of a server): each node is computed once by whichever cache
//     asks first, and read by the others without a lock. Past the store's
//     bytes a fresh generation of nodes is begun (the values are recomputed
//     as needed, identically): the memory is bounded whatever the span.
//     What a cache keeps of its own is the polynomials of its last steps.
//  6. The sidereal time is the Earth rotation angle (EarthRotationAngle)
//     minus the interpolated equation of the origins.
//  7. The places at the search's sampling instants (whole multiples of
//     SearchStepDays in UT) are kept in the store too, when it keeps them
//     for the cache's Delta T: the sites of a run sample the same instants,
//     and neighbouring dates share a few. Each is computed as any other
//     place, so it has the bits a cache of its own would give.
class PlaceCache {
public:
    // A run's cache: Delta T from DeltaTSeconds, or fixed at the seconds given
    // for the whole run; the nodes of the store given (shared with other
    // caches, on other threads), or of a store of its own.
    explicit PlaceCache(std::optional<double> fixedDeltaTSeconds = std::nullopt,
                        std::shared_ptr<NodeStore> store = nullptr);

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

    // The grid step of a body's geocentric nodes, and of the series nodes
    // (heliocentric, the Moon's geocentric) a planet's or the Moon's take,
    // days of TT.
    static double StepOf(Body body);
    static double SourceStepDays(Body body);

private:
    EarthState EarthAt(double ttDays);
    EquatorOfDate EquatorNode(std::int64_t k);
    EarthState EarthNode(std::int64_t k);
    StateVector BodyNode(Body body, std::int64_t k);
    EquatorOfDate EquatorAt(double ttDays);
    PlaceOfDate InterpolatedAt(Body body, double utDays);
    StateVector HeliocentricAt(Body planet, double ttDays);
    StateVector HeliocentricNode(Body planet, std::int64_t k);
    // A full generation is left for the store's current one (at the start
    // of PlaceAt only).
    void Renew();

    // The grid steps of the last call, per body and for the nutation: most
    // calls fall in the same step as the one before. Copies, so that nothing
    // points into a generation between calls.
    struct BodyStep {
        bool filled = false;
        std::int64_t k = 0;
        double c[3][8] = {};  // the step's polynomial per axis, Newton's form (note 3)
    };
    struct EquatorStep {
        bool filled = false;
        std::int64_t k = 0;
        EquatorOfDate nodes[4];
    };

    std::optional<double> fixedDeltaTSeconds_;
    std::shared_ptr<NodeStore> store_;
    std::shared_ptr<NodeGeneration> nodes_;
    bool samples_ = false;  // whether the store's samples are for this Delta T (note 7)
    std::array<BodyStep, 10> lastBodyStep_{};
    EquatorStep lastEquatorStep_{};
};

// EquatorOfDateAbridged
//
// EquatorOfDateAt with the abridged nutation: the values of the
// nutation's grid.
//
// Given:
//   tt1, tt2   TT as a two-part Julian Date
// Returned:
//   the bias-precession-nutation matrix and the equation of the origins
//
// Notes:
//  1. IAU 2006 precession (eraPfw06's Fukushima-Williams angles) with the
//     IAU 2000B nutation (eraNut00b: its 77 largest lunisolar terms, a
//     fixed offset for the planetary ones), made into the matrix by
//     eraFw2m; the CIO locator s by eraS06. A tenth of the cost of the full
//     model (eraPnm06a with IAU 2000A).
//  2. Within 1 mas of the full model near 2000, 60 mas (0.06", 4 ms of the
//     Earth's rotation) at 1000 and 3000, where the two models' slow
//     arguments part; far below the ephemerides' own errors (checked in the
//     tests).
EquatorOfDate EquatorOfDateAbridged(double tt1, double tt2);

// EarthRotationAngle
//
// The Earth rotation angle of the IAU 2000 definition.
//
// Given:
//   utDays   UT1, days from JD 2451545.0
// Returned:
//   radians, in [0, 2 pi)
//
// Notes:
//  1. The angle is 2 pi (0.7790572732640 + 1.00273781191135448 Tu), Tu the
//     UT1 days from JD 2451545.0, the coefficients those of the definition.
//     The whole turns of Tu itself are dropped first (its fraction plus
//     0.00273781191135448 Tu keeps the product small), and the fraction of
//     the sum is taken with floor, far cheaper than a remainder.
//  2. Agrees with the IAU's routine to 0.01 mas over the years 1000 to 3000
//     (checked in the tests).
double EarthRotationAngle(double utDays);

}  // namespace pe
