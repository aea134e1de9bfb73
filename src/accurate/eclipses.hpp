// The eclipses of the Moon and the Sun and the transits of Mercury and
// Venus: their search, their contacts and magnitudes, and what the observer
// at a site sees of them.
#pragma once

#include <array>
#include <vector>

#include "accurate/place_cache.hpp"
#include "accurate/topocentric.hpp"
#include "common/events.hpp"

namespace pe {

// One contact or the greatest phase: whether it happens, when, and whether
// the eclipsed body stands above the site's horizon then.
struct Contact {
    bool occurs = false;
    double utDays = 0;      // UT, days from JD 2451545.0
    double altitude = 0;    // radians: the body's topocentric altitude at the site
    bool visible = false;   // the body's upper limb above the horizon (34' for refraction)
};

// The kind of a lunar eclipse: how deep the Moon goes into the Earth's shadow.
enum class LunarEclipseKind : int { Penumbral, Partial, Total };

// The contacts of a lunar eclipse, in time order.
enum class LunarContact : int {
    PenumbralBegins,  // P1: the Moon's limb touches the penumbra
    PartialBegins,    // U1: ... the umbra
    TotalBegins,      // U2: the Moon wholly in the umbra
    Greatest,         // the Moon's centre nearest the shadow's axis
    TotalEnds,        // U3
    PartialEnds,      // U4
    PenumbralEnds,    // P4
};
inline constexpr int LunarContactCount = 7;

struct LunarEclipse {
    LunarEclipseKind kind = LunarEclipseKind::Penumbral;
    double umbralMagnitude = 0;     // the fraction of the Moon's diameter in the umbra at greatest
    double penumbralMagnitude = 0;  // ... in the penumbra
    std::array<Contact, LunarContactCount> contacts{};
};

// FindLunarEclipses
//
// Given:
//   cache    the run's place cache
//   site     the observer (for the Moon's altitude at each contact)
//   t0, t1   the span, UT days from JD 2451545.0
// Returned:
//   every lunar eclipse whose greatest phase lies in [t0, t1)
//
// Notes:
//  1. At each full moon the angle between the Moon and the antisolar point
//     (the apparent places: the shadow lies opposite the Sun as the moving
//     Earth sees it) is set against the shadow's radii at the Moon's
//     distance: umbra 1.01 pi_M + pi_S - s_S, penumbra 1.01 pi_M + pi_S +
//     s_S (pi the horizontal parallaxes, s_S the Sun's semi-diameter; the
//     Earth's radius enlarged by 1/85 for its atmosphere, Danjon's rule,
//     at the mean latitude's radius, 0.99834 of the equator's).
//  2. The Moon's radius k = 0.2725076 of the Earth's equatorial radius.
//  3. Greatest eclipse: the least angle (the zero of its rate); each contact
//     the zero of the angle less its radius, refined to a millisecond.
std::vector<LunarEclipse> FindLunarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0,
                                            double t1);

// The kind of a solar eclipse.
enum class SolarEclipseKind : int { Partial, Annular, Total, Hybrid };

// What the site sees of a solar eclipse.
enum class LocalSolarKind : int { None, Partial, Annular, Total };

// The local contacts, in time order.
enum class SolarContact : int {
    PartialBegins,  // C1: the Moon's limb touches the Sun's
    CentralBegins,  // C2: totality or the annulus begins
    Greatest,       // the centres nearest
    CentralEnds,    // C3
    PartialEnds,    // C4
};
inline constexpr int SolarContactCount = 5;

struct LocalSolarEclipse {
    LocalSolarKind kind = LocalSolarKind::None;
    std::array<Contact, SolarContactCount> contacts{};  // the Sun's altitude
    double magnitude = 0;    // at greatest: the fraction of the Sun's diameter covered
                             // (in the central phase, the ratio of the diameters)
    double obscuration = 0;  // at greatest: the fraction of the Sun's disc covered
    bool visible = false;    // the Sun up at some moment between C1 and C4
};

struct SolarEclipse {
    SolarEclipseKind kind = SolarEclipseKind::Partial;
    double greatestUtDays = 0;   // the shadow's axis nearest the Earth's centre
    double gamma = 0;            // that least distance, Earth radii (negative south of the centre)
    double magnitude = 0;        // at the point of greatest eclipse
    double latitudeDegrees = 0;  // the point of greatest eclipse, geodetic
    double longitudeDegrees = 0; // east positive
    LocalSolarEclipse local;     // at the site
};

// FindSolarEclipses
//
// Given:
//   cache    the run's place cache
//   site     the observer
//   t0, t1   the span
// Returned:
//   every solar eclipse whose greatest eclipse lies in [t0, t1), its global
//   kind and the local circumstances at the site
//
// Notes:
//  1. The Moon's shadow is the cone about the line from the Sun through the
//     Moon (apparent places); the Earth, the WGS84 ellipsoid, is made a
//     sphere by stretching the polar axis by a/b, which keeps lines lines.
//     The eclipse is central when the axis meets the Earth; there the
//     umbra's radius at the surface tells total from annular, sampled
//     along the path (both: hybrid). It is partial when only the penumbra
//     reaches the Earth.
//  2. Locally, the topocentric Sun and Moon: the contacts are the instants
//     at which the centres are the sum or the difference of the
//     semi-diameters apart; the Moon's radius k = 0.2725076 for the outer
//     contacts and 0.272281 (its valleys' mean) for the central phase.
std::vector<SolarEclipse> FindSolarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0,
                                            double t1);

// LocalSolarEclipseAt
//
// Given:
//   cache      the run's place cache
//   site       the observer
//   nearUtDays an instant within a few hours of the eclipse (the greatest)
// Returned:
//   the local circumstances (kind None when the Moon's disc does not touch
//   the Sun's there)
LocalSolarEclipse LocalSolarEclipseAt(PlaceCache& cache, const ObserverGeometry& site, double nearUtDays);

// The contacts of a transit, geocentric.
enum class TransitContact : int { Ingress, IngressInner, Greatest, EgressInner, Egress };
inline constexpr int TransitContactCount = 5;

struct Transit {
    Body planet = Body::Mercury;
    std::array<Contact, TransitContactCount> contacts{};  // the Sun's altitude at the site
    double leastSeparation = 0;  // radians: the planet's centre from the Sun's at greatest
};

// FindTransits
//
// Given:
//   cache    the run's place cache
//   planet   Mercury or Venus
//   site     the observer (for the Sun's altitude at each contact)
//   t0, t1   the span
// Returned:
//   the transits across the Sun's disc whose greatest phase lies in [t0, t1)
//
// Notes:
//  1. At each inferior conjunction the geocentric angle between the planet
//     and the Sun; a transit when its least value is under the sum of the
//     semi-diameters (the planets' radii 2,439.7 and 6,051.8 km). The
//     contacts are geocentric, as the almanacs give them; at a site they
//     differ by up to two minutes (parallax).
std::vector<Transit> FindTransits(PlaceCache& cache, Body planet, const ObserverGeometry& site, double t0,
                                  double t1);

// ObscurationOf
//
// Given:
//   sun, moon   the semi-diameters, radians
//   d           the centres' separation, radians
// Returned:
//   the fraction of the Sun's disc the Moon's covers (the area of the
//   discs' lens over the Sun's)
double ObscurationOf(double sun, double moon, double d);

}  // namespace pe
