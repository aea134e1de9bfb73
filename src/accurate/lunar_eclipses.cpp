// The eclipses of the Moon.
#include "accurate/eclipse_geometry.hpp"

#include <erfam.h>

#include <cmath>

#include "accurate/horizon_circle.hpp"
#include "accurate/moon_phases.hpp"
#include "accurate/sky_geometry.hpp"
#include "accurate/time_search.hpp"

namespace pe {

namespace {

// The Earth's radius at the mean latitude, over the equator's, and Danjon's
// enlargement of it for the atmosphere.
constexpr double MeanRadiusRatio = 0.998340;
constexpr double AtmosphereEnlargement = 1.0 + 1.0 / 85.0;

// The Moon against the Earth's shadow at one instant.
struct ShadowGeometry {
    double angle = 0;      // the Moon's centre from the antisolar point
    double umbra = 0;      // the shadows' angular radii at the Moon's distance
    double penumbra = 0;
    double moon = 0;       // the Moon's semi-diameter
};

ShadowGeometry ShadowAt(PlaceCache& cache, double t)
{
    const Vector3 m = cache.PlaceAt(Body::Moon, t).trueOfDate;
    const Vector3 s = cache.PlaceAt(Body::Sun, t).trueOfDate;
    const double rm = LengthOf(m), rs = LengthOf(s);
    const double piMoon = std::asin(EarthEquatorialRadiusAu / rm);
    const double piSun = std::asin(EarthEquatorialRadiusAu / rs);
    const double sun = std::asin(std::sin(SunSemiDiameterAtUnitRadians) / rs);
    const double earth = AtmosphereEnlargement * MeanRadiusRatio * piMoon + piSun;
    ShadowGeometry g;
    g.angle = AngleBetween(m, Vector3{-s[0], -s[1], -s[2]});
    g.umbra = earth - sun;
    g.penumbra = earth + sun;
    g.moon = std::asin(MoonRadiusOuter * EarthEquatorialRadiusAu / rm);
    return g;
}

// The longest half of an eclipse, from its greatest phase to the end of
// the penumbral phase: under 3.5 hours.
constexpr double HalfSpanDays = 0.2;

}  // namespace

std::vector<LunarEclipse> FindLunarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0,
                                            double t1)
{
    const auto full = [&cache](double t) {
        const PlaceOfDate moon = cache.PlaceAt(Body::Moon, t);
        const PlaceOfDate sun = cache.PlaceAt(Body::Sun, t);
        return PhaseAngleFrom(ERFA_DPI, moon.trueOfDate, sun.trueOfDate,
                              TrueObliquity(t + cache.DeltaTDays(t)));
    };
    std::vector<LunarEclipse> out;
    // A greatest phase near the span's ends belongs to a full moon just outside it.
    for (const TimeZero& z : FindZeros(full, t0 - 0.5, t1 + 0.5, 1.0, true)) {
        if (!z.upward) continue;
        const ShadowGeometry atFull = ShadowAt(cache, z.t);
        // Far from the shadow at the full moon: no eclipse (the Moon's
        // latitude then is its least distance within a degree's tenth).
        if (atFull.angle > atFull.penumbra + atFull.moon + 0.01) continue;
        const auto angle = [&cache](double t) { return ShadowAt(cache, t).angle; };
        const double tg = LeastNear(angle, z.t, 0.25);
        if (tg < t0 || tg >= t1) continue;
        const ShadowGeometry g = ShadowAt(cache, tg);
        const double penumbral = (g.penumbra + g.moon - g.angle) / (2 * g.moon);
        if (penumbral <= 0) continue;
        LunarEclipse e;
        e.penumbralMagnitude = penumbral;
        e.umbralMagnitude = (g.umbra + g.moon - g.angle) / (2 * g.moon);
        e.kind = e.umbralMagnitude >= 1   ? LunarEclipseKind::Total
                 : e.umbralMagnitude > 0 ? LunarEclipseKind::Partial
                                         : LunarEclipseKind::Penumbral;
        const auto contactAt = [&](LunarContact which, double t) {
            const double moon = ShadowAt(cache, t).moon;
            e.contacts[static_cast<int>(which)] = ContactOf(cache, site, Body::Moon, t, moon);
        };
        contactAt(LunarContact::Greatest, tg);
        // Each circle: the Moon's centre at the radius plus or less its own.
        struct Circle {
            LunarContact begins, ends;
            double (*radius)(const ShadowGeometry&);
        };
        const Circle circles[3] = {
            {LunarContact::PenumbralBegins, LunarContact::PenumbralEnds,
             [](const ShadowGeometry& s) { return s.penumbra + s.moon; }},
            {LunarContact::PartialBegins, LunarContact::PartialEnds,
             [](const ShadowGeometry& s) { return s.umbra + s.moon; }},
            {LunarContact::TotalBegins, LunarContact::TotalEnds,
             [](const ShadowGeometry& s) { return s.umbra - s.moon; }},
        };
        for (const Circle& c : circles) {
            const auto outside = [&cache, &c](double t) {
                const ShadowGeometry s = ShadowAt(cache, t);
                return s.angle - c.radius(s);
            };
            if (outside(tg) >= 0) continue;
            if (const auto b = ZeroBetween(outside, tg - HalfSpanDays, tg)) contactAt(c.begins, *b);
            if (const auto a = ZeroBetween(outside, tg, tg + HalfSpanDays)) contactAt(c.ends, *a);
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace pe
