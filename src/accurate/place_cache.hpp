// The places of the bodies during one run, from ephemeris values on a coarse
// grid of instants and interpolation between them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "accurate/apparent_place.hpp"

namespace pe {

// Grid steps, days of TT. Chosen so that the interpolation error stays under
// 0.2" (0.013 s of the Earth's rotation, a fifth of the ephemerides' own
// errors; checked in the tests against direct evaluation), with the
// polynomials of note 3: the Earth's monthly swing round the Earth-Moon
// barycentre (4,700 km) sets the Earth's step, the nutation's 13.7-day term
// (0.23") the matrix's, Mercury's geocentric motion near inferior
// conjunction the planets', the Moon's own month the Moon's. Measured worst
// errors over the years 1000 to 3000: the Sun 0.08", the Moon 0.10", the
// planets 0.10" to 0.12" (the nutation's interpolation most of it). The Earth is the costly call (about 40
// microseconds), the nutation of the grid 2 to 3, the planets and the Moon
// 1 and 4.
inline constexpr double EarthStepDays = 8.0;
inline constexpr double EquatorStepDays = 4.0;
inline constexpr double SunStepDays = 2.0;
inline constexpr double PlanetStepDays = 1.0;
inline constexpr double MoonStepDays = 1.0;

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
//     (EquatorOfDateAbridged) are computed once per grid instant and shared by every
//     body; each body's apparent place once per its own grid instant.
//  3. The Earth and the bodies are interpolated by the Hermite polynomial of
//     degree 7 through the positions and velocities at the four grid
//     instants around the instant (Newton's form, its coefficients kept per
//     step and body); the matrix, the equation of the origins and the
//     Earth's barycentric velocity (only for aberration) by four-point
//     Lagrange interpolation. (A cubic through two instants needs half the
//     steps: with it, an 8-day Earth put the Sun 0.18" off.)
//  4. Each table is a window of WindowNodes grid instants, a node in the slot
//     of its index modulo WindowNodes: a search that moves forward through
//     time reuses the nodes of the days around it and overwrites those far
//     behind, so the memory is the same whatever the span (a node pushed out
//     is recomputed when asked again, identically).
//  5. The sidereal time is the Earth rotation angle (EarthRotationAngle)
//     minus the interpolated equation of the origins.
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

    // Grid instants kept per table: 64 days of the planets' and the Moon's
    // grids, 128 of the Sun's, 256 of the nutation's, 512 of the Earth's.
    static constexpr std::size_t WindowNodes = 64;

private:
    // Nodes of one grid, each kept in the slot of its index modulo WindowNodes.
    template <class Value>
    class Window {
    public:
        Window() : slots_(WindowNodes) {}
        template <class Make>
        const Value& At(std::int64_t k, Make&& make)
        {
            Slot& slot = slots_[static_cast<std::size_t>(k) % WindowNodes];
            if (!slot.filled || slot.k != k) {
                slot.value = make();
                slot.k = k;
                slot.filled = true;
            }
            return slot.value;
        }

    private:
        struct Slot {
            bool filled = false;
            std::int64_t k = 0;
            Value value{};
        };
        std::vector<Slot> slots_;
    };

    EarthState EarthAt(double ttDays);
    const EquatorOfDate& EquatorNode(std::int64_t k);
    const EarthState& EarthNode(std::int64_t k);
    const StateVector& BodyNode(Body body, std::int64_t k);
    EquatorOfDate EquatorAt(double ttDays);

    // The grid steps of the last call, per body and for the nutation, with
    // copies of their nodes: most calls fall in the same step as the one
    // before.
    struct BodyStep {
        bool filled = false;
        std::int64_t k = 0;
        double c[3][8] = {};  // the step's interpolating polynomial per axis, Newton's form
    };
    struct EquatorStep {
        bool filled = false;
        std::int64_t k = 0;
        EquatorOfDate nodes[4];
    };

    Window<EarthState> earth_;
    Window<EquatorOfDate> equator_;
    std::array<Window<StateVector>, 10> bodies_;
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
//     eraFw2m; the CIO locator s by eraS06. A fifteenth of the cost of the
//     full model (eraPnm06a with IAU 2000A).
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
//  2. Agrees with the IAU's routine to a few parts in 1e-12 of a turn over
//     the years 1000 to 3000 (checked in the tests).
double EarthRotationAngle(double utDays);

}  // namespace pe
