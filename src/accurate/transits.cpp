// The transits of Mercury and Venus across the Sun.
#include "accurate/eclipse_geometry.hpp"

#include <erfam.h>

#include <cmath>

#include "accurate/horizon_circle.hpp"
#include "accurate/planet_phenomena.hpp"
#include "accurate/sky_geometry.hpp"

namespace pe {

namespace {

// The planets' equatorial radii, AU.
double PlanetRadiusAu(Body planet)
{
    // Both figures are in metres. Every body other than Mercury gets the second radius, so callers
    // pass only Mercury or Venus.
    return (planet == Body::Mercury ? 2439.7e3 : 6051.8e3) / 149597870700.0;
}

struct TransitDiscs {
    double d = 0, sun = 0, planet = 0;
};

// The separation of the centres and the two semi-diameters, in radians, as seen from the Earth's
// centre. The site is not taken away, so the instants found from these discs are the same for
// every observer.
TransitDiscs DiscsAt(PlaceCache& cache, Body planet, double t)
{
    const Vector3 s = cache.PlaceAt(Body::Sun, t).trueOfDate;
    const Vector3 p = cache.PlaceAt(planet, t).trueOfDate;
    return TransitDiscs{AngleBetween(s, p), std::asin(std::sin(SunSemiDiameterAtUnitRadians) / LengthOf(s)),
                        std::asin(PlanetRadiusAu(planet) / LengthOf(p))};
}

// Half the longest transit (Venus's, near 8 hours) with a margin.
constexpr double HalfSpanDays = 0.25;

}  // namespace

std::vector<Transit> FindTransits(PlaceCache& cache, Body planet, const ObserverGeometry& site, double t0,
                                  double t1)
{
    std::vector<Transit> out;
    // The least separation can fall on the other side of a span's end from its conjunction. The
    // search is therefore widened by half a day, and the half-open test on tg below gives each
    // transit to just one of two adjacent spans.
    for (const SunAlignmentEvent& c : FindSunAlignments(cache, planet, t0 - 0.5, t1 + 0.5)) {
        if (c.alignment != SunAlignment::InferiorConjunction) continue;
        // The Sun's semi-diameter is at most 0.28°: farther off, no transit.
        if (c.separation > 0.3 * ERFA_DD2R) continue;
        const auto separation = [&cache, planet](double t) { return DiscsAt(cache, planet, t).d; };
        const double tg = LeastNear(separation, c.utDays, HalfSpanDays);
        const TransitDiscs g = DiscsAt(cache, planet, tg);
        if (g.d >= g.sun + g.planet || tg < t0 || tg >= t1) continue;
        Transit tr;
        tr.planet = planet;
        tr.leastSeparation = g.d;
        const auto contactAt = [&](TransitContact which, double t) {
            // The contact is evaluated for the Sun at the observer's site, with the Sun's
            // semi-diameter at that same instant.
            tr.contacts[static_cast<int>(which)] =
                ContactOf(cache, site, Body::Sun, t, DiscsAt(cache, planet, t).sun);
        };
        contactAt(TransitContact::Greatest, tg);
        // Positive while the discs are apart, zero when they touch from outside. It is negative at
        // tg by the test above, so each side of tg can be searched for its own change of sign.
        const auto outer = [&](double t) {
            const TransitDiscs k = DiscsAt(cache, planet, t);
            return k.d - (k.sun + k.planet);
        };
        // Zero when the planet's disc touches the Sun's limb from within. With semi-diameters of
        // 950" and 30", the outer contacts come at a separation of 980" and the inner ones at
        // 920".
        const auto inner = [&](double t) {
            const TransitDiscs k = DiscsAt(cache, planet, t);
            return k.d - (k.sun - k.planet);
        };
        if (const auto b = ZeroBetween(outer, tg - HalfSpanDays, tg)) contactAt(TransitContact::Ingress, *b);
        if (const auto a = ZeroBetween(outer, tg, tg + HalfSpanDays)) contactAt(TransitContact::Egress, *a);
        // In a grazing transit the planet is never wholly on the Sun, and the inner contacts keep
        // their default values.
        if (inner(tg) < 0) {
            if (const auto b = ZeroBetween(inner, tg - HalfSpanDays, tg)) contactAt(TransitContact::IngressInner, *b);
            if (const auto a = ZeroBetween(inner, tg, tg + HalfSpanDays)) contactAt(TransitContact::EgressInner, *a);
        }
        out.push_back(tr);
    }
    return out;
}

}  // namespace pe
