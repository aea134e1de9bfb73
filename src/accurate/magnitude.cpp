// The planets' visual magnitudes.
#include "accurate/magnitude.hpp"

#include <erfam.h>

#include <cmath>

namespace pe {

namespace {


// Computes a planet's visual magnitude from geocentric vectors in AU. PlanetLightOf reduces the
// planet's and the Sun's vectors to two distances and two angles in degrees. VisualMagnitude puts
// the phase angle through the planet's own curve and adds a distance term; for Saturn it also
// needs the tilt from SaturnRingTilt.
double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

double AngleBetween(const Vector3& a, const Vector3& b)
{
    const double c = Dot(a, b) / (Length(a) * Length(b));
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos returns NaN.
    return std::acos(c > 1 ? 1 : c < -1 ? -1 : c) * ERFA_DR2D;
}

// A polynomial of coefficients c[0] + c[1] x + ..., by Horner's rule.
template <std::size_t N>
double Polynomial(const double (&c)[N], double x)
{
    double v = 0;
    for (std::size_t i = N; i-- > 0;) v = v * x + c[i];
    return v;
}

}  // namespace

PlanetLight PlanetLightOf(const Vector3& planet, const Vector3& sun)
{
    const Vector3 toSun{sun[0] - planet[0], sun[1] - planet[1], sun[2] - planet[2]};
    const Vector3 toEarth{-planet[0], -planet[1], -planet[2]};
    PlanetLight l;
    l.sunDistance = Length(toSun);
    l.earthDistance = Length(planet);
    l.phaseAngle = AngleBetween(toSun, toEarth);
    l.elongation = AngleBetween(planet, sun);
    return l;
}

// Degrees, positive when the Earth lies on the pole's side of the ring plane; the vector must use
// the same equatorial axes as the pole.
double SaturnRingTilt(const Vector3& saturn)
{
    constexpr double ra = 40.589 * ERFA_DD2R, dec = 83.537 * ERFA_DD2R;
    const Vector3 pole{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    const double d = Length(saturn);
    const Vector3 toEarth{-saturn[0] / d, -saturn[1] / d, -saturn[2] / d};
    return std::asin(Dot(toEarth, pole)) * ERFA_DR2D;
}

double VisualMagnitude(Body planet, const PlanetLight& light, double ringTilt)
{
    const double a = light.phaseAngle;
    // Zero when both distances are 1 AU. Jupiter at 5.2 AU from the Sun and 4.2 from the Earth
    // gets about 6.70, so at phase angle 0 its magnitude is about -2.70.
    const double distance = 5 * std::log10(light.sunDistance * light.earthDistance);
    double v = 0;
    switch (planet) {
    case Body::Mercury: {
        static constexpr double c[] = {-0.613, 6.3280e-02, -1.6336e-03, 3.3644e-05, -3.4265e-07, 1.6893e-09, -3.0334e-12};
        v = Polynomial(c, a);
        break;
    }
    case Body::Venus: {
        static constexpr double near[] = {-4.384, -1.044e-03, 3.687e-04, -2.814e-06, 8.938e-09};
        static constexpr double far[] = {236.05828, -2.81914, 8.39034e-03};
        v = a < 163.7 ? Polynomial(near, a) : Polynomial(far, a);
        break;
    }
    case Body::Mars: {
        static constexpr double near[] = {-1.601, 2.267e-02, -1.302e-04};
        static constexpr double far[] = {-0.367, -0.02573, 3.445e-04};
        v = a <= 50 ? Polynomial(near, a) : Polynomial(far, a);
        break;
    }
    case Body::Jupiter: {
        static constexpr double near[] = {-9.395, -3.7e-04, 6.16e-04};
        static constexpr double far[] = {1, -1.507, -0.363, -0.062, 2.809, -1.876};
        // The far polynomial is a brightness ratio in a / 180, hence the logarithm; at 12 degrees
        // both branches give about -9.311.
        v = a <= 12 ? Polynomial(near, a) : -9.428 - 2.5 * std::log10(Polynomial(far, a / 180));
        break;
    }
    case Body::Saturn: {
        const double s = std::sin(std::fabs(ringTilt) * ERFA_DD2R);
        // The tilt's sign is dropped, so both ring faces count alike. At phase angle 0, a tilt of
        // 27 degrees gives about -9.914 against -8.914 edge-on; outside these limits the tilt has
        // no effect.
        if (a <= 6.5 && std::fabs(ringTilt) <= 27)
            v = -8.914 - 1.825 * s + 0.026 * a - 0.378 * s * std::exp(-2.25 * a);
        else {
            static constexpr double globe[] = {-8.95, -3.7e-04, 6.16e-04};
            v = Polynomial(globe, a);
        }
        break;
    }
    case Body::Uranus: {
        static constexpr double c[] = {-7.110, 6.587e-03, 1.045e-04};
        v = Polynomial(c, a);
        break;
    }
    case Body::Neptune: {
        static constexpr double c[] = {-7.00, 7.944e-03, 9.617e-05};
        v = Polynomial(c, a);
        break;
    }
    case Body::Sun:
    // Returns at once, so this 0 carries no distance term.
    case Body::Moon: return 0;
    }
    return distance + v;
}

}  // namespace pe
