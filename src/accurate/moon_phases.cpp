// The Moon's phases and illumination.
#include "accurate/moon_phases.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace pe {

namespace {

double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// An angle reduced to (-pi, pi].
double Wrapped(double a)
{
    a = std::fmod(a, ERFA_D2PI);
    if (a > ERFA_DPI) a -= ERFA_D2PI;
    if (a <= -ERFA_DPI) a += ERFA_D2PI;
    return a;
}

}  // namespace

double TrueObliquity(double ttDays)
{
    const double t = ttDays / 36525.0;
    // The mean longitude of the Moon's ascending node, degrees (IERS 2003).
    const double node = std::fmod(125.04455501 - 1934.1361849 * t, 360.0) * ERFA_DD2R;
    return eraObl06(ERFA_DJ00, ttDays) + 9.2052331 * ERFA_DAS2R * std::cos(node);
}

double EclipticLongitude(const Vector3& v, double obliquity)
{
    const double c = std::cos(obliquity), s = std::sin(obliquity);
    return std::atan2(v[1] * c + v[2] * s, v[0]);
}

double PhaseAngleFrom(double phase, const Vector3& moon, const Vector3& sun, double obliquity)
{
    const double elongation = EclipticLongitude(moon, obliquity) - EclipticLongitude(sun, obliquity);
    return Wrapped(elongation - phase);
}

MoonIllumination MoonIlluminationOf(const Vector3& moon, const Vector3& sun, double obliquity)
{
    // The phase angle at the Moon, between the Sun and the Earth.
    const Vector3 toSun{sun[0] - moon[0], sun[1] - moon[1], sun[2] - moon[2]};
    const Vector3 toEarth{-moon[0], -moon[1], -moon[2]};
    const double c = Dot(toSun, toEarth) / std::sqrt(Dot(toSun, toSun) * Dot(toEarth, toEarth));
    MoonIllumination m;
    m.fraction = (1 + c) / 2;
    m.waxing = PhaseAngleFrom(0.0, moon, sun, obliquity) > 0;
    return m;
}

}  // namespace pe
