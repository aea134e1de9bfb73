// What the eclipses and transits share.
#include "accurate/eclipse_geometry.hpp"

#include <cmath>

#include "accurate/horizon_circle.hpp"

namespace pe {

// Numerical and geometric helpers for finding eclipse instants and describing them at a site. A
// search takes its greatest phase from LeastNear, looks on either side of it with ZeroBetween, and
// passes each instant to ContactOf for the altitude. No state is kept here; places come from the
// caller's cache.
double LengthOf(const Vector3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

std::optional<double> ZeroBetween(const TimeFunction& f, double a, double b)
{
    const double fa = f(a), fb = f(b);
    // Zero counts as positive: f(a) = 0 with f(b) > 0 gives nothing, while f(a) < 0 with f(b) = 0
    // gives a root.
    if ((fa < 0) == (fb < 0)) return std::nullopt;
    return RefineRoot(f, a, b, fa, fb);
}

double LeastNear(const TimeFunction& f, double t, double halfWidth)
{
    constexpr double h = 1e-3;
    const auto rate = [&f](double u) { return (f(u + h) - f(u - h)) / (2 * h); };
    const double a = t - halfWidth, step = halfWidth / 10;
    double best = f(a) < f(t + halfWidth) ? a : t + halfWidth;
    double bestValue = f(best);
    double u = a, ru = rate(u);
    for (int i = 1; i <= 20; ++i) {
        const double v = a + i * step, rv = rate(v);
        // Only a rate rising through zero marks a minimum, so maxima are passed over; the better
        // end stands unless a minimum beats it.
        if (ru < 0 && rv >= 0) {
            const double r = RefineRoot(rate, u, v, ru, rv);
            const double fr = f(r);
            if (fr < bestValue) {
                best = r;
                bestValue = fr;
            }
        }
        u = v;
        ru = rv;
    }
    return best;
}

Vector3 SiteVectorOf(const ObserverGeometry& site, double siderealTime)
{
    const double last = siderealTime + site.longitude;
    return {site.distanceFromAxis * std::cos(last), site.distanceFromAxis * std::sin(last),
            site.heightAboveEquator};
}

Contact ContactOf(PlaceCache& cache, const ObserverGeometry& site, Body body, double utDays,
                  double semiDiameter)
{
    const PlaceOfDate p = cache.PlaceAt(body, utDays);
    Contact c;
    c.occurs = true;
    c.utDays = utDays;
    c.altitude = TopocentricPlaceOf(p.trueOfDate, p.siderealTime, site).altitude;
    c.visible = c.altitude > -(RefractionDepressionRadians + semiDiameter);
    return c;
}

}  // namespace pe
