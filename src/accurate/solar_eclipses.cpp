// The eclipses of the Sun: the global kind and greatest eclipse, and the
// local circumstances at a site.
#include "accurate/eclipse_geometry.hpp"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "accurate/horizon_circle.hpp"
#include "accurate/moon_phases.hpp"
#include "accurate/sky_geometry.hpp"
#include "accurate/time_search.hpp"

namespace pe {

namespace {

// The WGS84 flattening: the polar radius is (1 - f) of the equatorial one.
constexpr double Flattening = 1.0 / 298.257223563;

// The Sun's radius in Earth equatorial radii (its semi-diameter at 1 AU).
double SunRadius() { return std::sin(SunSemiDiameterAtUnitRadians) / EarthEquatorialRadiusAu; }

double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3 Scaled(const Vector3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// The Sun and the Moon in Earth equatorial radii, optionally on the sphere
// of note 1 of FindSolarEclipses (the polar axis stretched).
struct Pair {
    Vector3 sun, moon;
};

Pair PairAt(PlaceCache& cache, double t, bool stretched)
{
    Pair p{Scaled(cache.PlaceAt(Body::Sun, t).trueOfDate, 1 / EarthEquatorialRadiusAu),
           Scaled(cache.PlaceAt(Body::Moon, t).trueOfDate, 1 / EarthEquatorialRadiusAu)};
    if (stretched) {
        p.sun[2] /= 1 - Flattening;
        p.moon[2] /= 1 - Flattening;
    }
    return p;
}

// The shadow's axis: its unit direction and its point nearest the Earth's centre.
struct Axis {
    Vector3 w{};
    Vector3 nearest{};
    double alongFromMoon = 0;  // from the Moon to that point
};

Axis AxisOf(const Pair& p)
{
    const Vector3 d = Minus(p.moon, p.sun);
    Axis a;
    a.w = Scaled(d, 1 / LengthOf(d));
    a.alongFromMoon = -Dot(p.moon, a.w);
    a.nearest = {p.moon[0] + a.alongFromMoon * a.w[0], p.moon[1] + a.alongFromMoon * a.w[1],
                 p.moon[2] + a.alongFromMoon * a.w[2]};
    return a;
}

// The cones' radii at a distance beyond the Moon along the axis: the
// penumbra's, and the umbra's (positive while the umbra lasts, negative for
// the antumbra beyond its vertex).
double PenumbraRadius(const Pair& p, double beyond)
{
    const double sinF = (SunRadius() + MoonRadiusOuter) / LengthOf(Minus(p.sun, p.moon));
    const double cosF = std::sqrt(1 - sinF * sinF);
    return MoonRadiusOuter / cosF + beyond * sinF / cosF;
}

double UmbraRadius(const Pair& p, double beyond)
{
    const double sinF = (SunRadius() - MoonRadiusInner) / LengthOf(Minus(p.sun, p.moon));
    const double cosF = std::sqrt(1 - sinF * sinF);
    return MoonRadiusInner / cosF - beyond * sinF / cosF;
}

// Where the axis enters the Earth (the stretched sphere), if it does: the
// point in true Earth radii and its distance from the Moon.
struct Entry {
    bool hits = false;
    Vector3 point{};
    double beyond = 0;
};

Entry EntryAt(PlaceCache& cache, double t)
{
    const Pair p = PairAt(cache, t, true);
    const Axis a = AxisOf(p);
    const double b = Dot(p.moon, a.w);
    const double disc = b * b - Dot(p.moon, p.moon) + 1;
    Entry e;
    if (disc < 0) return e;
    const double s = -b - std::sqrt(disc);
    e.hits = true;
    e.point = {p.moon[0] + s * a.w[0], p.moon[1] + s * a.w[1], (p.moon[2] + s * a.w[2]) * (1 - Flattening)};
    const Pair q = PairAt(cache, t, false);
    e.beyond = LengthOf(Minus(e.point, q.moon));
    return e;
}

// The least distance of the axis from the Earth's centre, Earth radii.
double GammaAt(PlaceCache& cache, double t, bool stretched)
{
    return LengthOf(AxisOf(PairAt(cache, t, stretched)).nearest);
}

// A point near the Earth's surface (Earth radii, true equator of date) as a
// site: its geodetic latitude and longitude.
ObserverGeometry SiteUnder(const Vector3& point, double siderealTime, double& latitude, double& longitude)
{
    const double c = std::cos(siderealTime), s = std::sin(siderealTime);
    const double metres = EarthEquatorialRadiusAu * ERFA_DAU;
    double xyz[3] = {(point[0] * c + point[1] * s) * metres, (-point[0] * s + point[1] * c) * metres,
                     point[2] * metres};
    double elong = 0, phi = 0, height = 0;
    eraGc2gd(ERFA_WGS84, xyz, &elong, &phi, &height);
    latitude = phi * ERFA_DR2D;
    longitude = elong * ERFA_DR2D;
    return ObserverGeometryOf(latitude, longitude, 0);
}

// The topocentric discs at one instant.
struct Discs {
    double d = 0, sun = 0, moonOuter = 0, moonInner = 0;
};

Discs DiscsAt(PlaceCache& cache, const ObserverGeometry& site, double t)
{
    const PlaceOfDate sp = cache.PlaceAt(Body::Sun, t);
    const Vector3 o = SiteVectorOf(site, sp.siderealTime);
    const Vector3 s = Minus(sp.trueOfDate, o);
    const Vector3 m = Minus(cache.PlaceAt(Body::Moon, t).trueOfDate, o);
    const double rm = LengthOf(m);
    Discs k;
    k.d = AngleBetween(s, m);
    k.sun = std::asin(std::sin(SunSemiDiameterAtUnitRadians) / LengthOf(s));
    k.moonOuter = std::asin(MoonRadiusOuter * EarthEquatorialRadiusAu / rm);
    k.moonInner = std::asin(MoonRadiusInner * EarthEquatorialRadiusAu / rm);
    return k;
}

double MagnitudeOf(const Discs& k)
{
    if (k.d <= std::abs(k.moonInner - k.sun)) return k.moonInner / k.sun;
    return (k.sun + k.moonOuter - k.d) / (2 * k.sun);
}

// The longest local eclipse, from greatest to its last contact: under 2.5 hours.
constexpr double LocalHalfSpanDays = 0.12;

}  // namespace

double ObscurationOf(double sun, double moon, double d)
{
    if (d >= sun + moon) return 0;
    if (d <= std::abs(sun - moon)) {
        const double r = std::min(sun, moon);
        return r * r / (sun * sun);
    }
    const double a = moon * moon * std::acos((d * d + moon * moon - sun * sun) / (2 * d * moon));
    const double b = sun * sun * std::acos((d * d + sun * sun - moon * moon) / (2 * d * sun));
    const double c = 0.5 * std::sqrt((-d + moon + sun) * (d + moon - sun) * (d - moon + sun) * (d + moon + sun));
    return (a + b - c) / (ERFA_DPI * sun * sun);
}

LocalSolarEclipse LocalSolarEclipseAt(PlaceCache& cache, const ObserverGeometry& site, double near)
{
    LocalSolarEclipse e;
    const auto separation = [&cache, &site](double t) { return DiscsAt(cache, site, t).d; };
    const double tm = LeastNear(separation, near, 0.2);
    const Discs k = DiscsAt(cache, site, tm);
    if (k.d >= k.sun + k.moonOuter) return e;
    e.magnitude = MagnitudeOf(k);
    e.obscuration = ObscurationOf(k.sun, k.d <= std::abs(k.moonInner - k.sun) ? k.moonInner : k.moonOuter, k.d);
    const bool central = k.d < std::abs(k.moonInner - k.sun);
    e.kind = !central ? LocalSolarKind::Partial
             : k.moonInner > k.sun ? LocalSolarKind::Total : LocalSolarKind::Annular;
    const auto contactAt = [&](SolarContact which, double t) {
        e.contacts[static_cast<int>(which)] = ContactOf(cache, site, Body::Sun, t, DiscsAt(cache, site, t).sun);
    };
    contactAt(SolarContact::Greatest, tm);
    const auto outer = [&cache, &site](double t) {
        const Discs q = DiscsAt(cache, site, t);
        return q.d - (q.sun + q.moonOuter);
    };
    if (const auto b = ZeroBetween(outer, tm - LocalHalfSpanDays, tm)) contactAt(SolarContact::PartialBegins, *b);
    if (const auto a = ZeroBetween(outer, tm, tm + LocalHalfSpanDays)) contactAt(SolarContact::PartialEnds, *a);
    if (central) {
        const auto inner = [&cache, &site](double t) {
            const Discs q = DiscsAt(cache, site, t);
            return q.d - std::abs(q.moonInner - q.sun);
        };
        if (const auto b = ZeroBetween(inner, tm - 0.01, tm)) contactAt(SolarContact::CentralBegins, *b);
        if (const auto a = ZeroBetween(inner, tm, tm + 0.01)) contactAt(SolarContact::CentralEnds, *a);
    }
    // Seen when the Sun is up at some moment of the partial phase.
    const Contact& c1 = e.contacts[static_cast<int>(SolarContact::PartialBegins)];
    const Contact& c4 = e.contacts[static_cast<int>(SolarContact::PartialEnds)];
    const double from = c1.occurs ? c1.utDays : tm - LocalHalfSpanDays;
    const double to = c4.occurs ? c4.utDays : tm + LocalHalfSpanDays;
    for (int i = 0; i <= 24 && !e.visible; ++i) {
        const double t = from + (to - from) * i / 24;
        e.visible = ContactOf(cache, site, Body::Sun, t, k.sun).visible;
    }
    return e;
}

std::vector<SolarEclipse> FindSolarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0, double t1)
{
    const auto newMoon = [&cache](double t) {
        const PlaceOfDate moon = cache.PlaceAt(Body::Moon, t);
        const PlaceOfDate sun = cache.PlaceAt(Body::Sun, t);
        return PhaseAngleFrom(0.0, moon.trueOfDate, sun.trueOfDate,
                              TrueObliquity(t + cache.DeltaTDays(t)));
    };
    std::vector<SolarEclipse> out;
    for (const TimeZero& z : FindZeros(newMoon, t0 - 0.5, t1 + 0.5, 1.0, true)) {
        if (!z.upward) continue;
        // The penumbra's radius at the Earth is about 0.57 Earth radii.
        if (GammaAt(cache, z.t, true) > 1.0 + 0.6 + 0.3) continue;
        const auto gamma = [&cache](double t) { return GammaAt(cache, t, false); };
        const double tg = LeastNear(gamma, z.t, 0.25);
        if (tg < t0 || tg >= t1) continue;
        const Pair p = PairAt(cache, tg, true);
        const Axis a = AxisOf(p);
        const double gs = LengthOf(a.nearest);
        if (gs >= 1 + PenumbraRadius(p, a.alongFromMoon)) continue;
        SolarEclipse e;
        e.greatestUtDays = tg;
        const Axis plain = AxisOf(PairAt(cache, tg, false));
        e.gamma = LengthOf(plain.nearest) * (plain.nearest[2] < 0 ? -1 : 1);
        // The kind: where the axis meets the Earth, total or annular there.
        const auto centralAt = [&cache](double t) {
            const Entry x = EntryAt(cache, t);
            return x.hits ? (UmbraRadius(PairAt(cache, t, false), x.beyond) > 0 ? 1 : -1) : 0;
        };
        const double siderealTime = cache.PlaceAt(Body::Sun, tg).siderealTime;
        Vector3 point{};
        if (gs < 1) {
            const auto off = [&cache](double t) { return GammaAt(cache, t, true) - 1; };
            const double from = ZeroBetween(off, tg - 0.15, tg).value_or(tg);
            const double to = ZeroBetween(off, tg, tg + 0.15).value_or(tg);
            int totals = 0, annulars = 0;
            for (int i = 0; i <= 16; ++i) {
                const int k = centralAt(from + (to - from) * (i == 0 ? 1e-4 : i == 16 ? 1 - 1e-4 : i / 16.0));
                totals += k > 0;
                annulars += k < 0;
            }
            e.kind = totals && annulars ? SolarEclipseKind::Hybrid
                     : totals          ? SolarEclipseKind::Total
                                       : SolarEclipseKind::Annular;
            point = EntryAt(cache, tg).point;
        } else {
            // Not central: the umbra or antumbra may still graze the Earth.
            const double umbra = UmbraRadius(PairAt(cache, tg, false), a.alongFromMoon);
            e.kind = gs < 1 + std::abs(umbra)
                         ? (umbra > 0 ? SolarEclipseKind::Total : SolarEclipseKind::Annular)
                         : SolarEclipseKind::Partial;
            const Vector3 q = Scaled(a.nearest, 1 / gs);
            point = {q[0], q[1], q[2] * (1 - Flattening)};
        }
        const ObserverGeometry under = SiteUnder(point, siderealTime, e.latitudeDegrees, e.longitudeDegrees);
        e.magnitude = MagnitudeOf(DiscsAt(cache, under, tg));
        e.local = LocalSolarEclipseAt(cache, site, tg);
        out.push_back(e);
    }
    return out;
}

}  // namespace pe
