// The planets from the series of VSOP87.
#include "accurate/vsop87.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

#include <erfa.h>
#include <erfam.h>

#include "accurate/vsop87_data.hpp"

namespace pe {

namespace {

constexpr double J2000 = 2451545.0;
// The series run in millennia from J2000, so their rates are divided by this to become rates per
// day.
constexpr double DaysPerMillennium = 365250.0;

// The theory's ecliptic and equinox against the FK5 equator and equinox.
constexpr double ObliquityArcsec = 84381.4091;
constexpr double EquinoxOffsetArcsec = 0.0990;

// A coordinate and its rate per millennium at each of count instants
// t0 + i dt: each term's cosine and sine are computed at t0 and carried on
// by the rotation through c dt (four products a step instead of a sine and
// a cosine; the rounding grows by about 1e-16 a step).
void Evaluate(const vsop87::Coordinate& c, double t0, double dt, int count, double* value,
              double* rate)
{
    // Each power of t adds its share below, so the results must start from zero.
    for (int i = 0; i < count; ++i) value[i] = rate[i] = 0;
    for (int n = 0; n < c.count; ++n) {
        const vsop87::Series& series = c.powers[n];
        double sum[Vsop87BlockMax] = {}, dsum[Vsop87BlockMax] = {};
        for (int j = 0; j < series.count; ++j) {
            const vsop87::Term& term = series.terms[j];
            const double arg = term.b + term.c * t0;
            double cs = std::cos(arg), sn = std::sin(arg);
            const double cstep = std::cos(term.c * dt), sstep = std::sin(term.c * dt);
            // The derivative of a cos(b + c t) is -a c sin(b + c t); the minus sign is applied
            // where dsum is summed.
            const double ac = term.a * term.c;
            // The exit stands in the middle so that no rotation is computed after the last
            // instant. It tests for equality, so count must be at least 1, which
            // Vsop87SphericalBlock checks.
            for (int i = 0;;) {
                sum[i] += term.a * cs;
                dsum[i] -= ac * sn;
                if (++i == count) break;
                // The new cosine is held apart because the sine's update still needs the old one.
                const double c2 = cs * cstep - sn * sstep;
                sn = sn * cstep + cs * sstep;
                cs = c2;
            }
        }
        for (int i = 0; i < count; ++i) {
            const double t = t0 + i * dt;
            // By the product rule, t^n S has the rate t^n S' + n t^(n-1) S. For n = 2 and t = 0.02
            // the factors are 0.0004 and 0.04. The case n = 0 is set apart because at t = 0 it
            // would multiply zero by an infinite power.
            const double tn = std::pow(t, n), ntn = n == 0 ? 0.0 : n * std::pow(t, n - 1);
            value[i] += tn * sum[i];
            rate[i] += tn * dsum[i] + ntn * sum[i];
        }
    }
}

using Matrix = std::array<Vector3, 3>;

// The theory's ecliptic axes to the ICRS.
Matrix EclipticToIcrs()
{
    double m[3][3], r5h[3][3], s5h[3], r[3][3];
    eraIr(m);
    // Each ERFA call multiplies from the left, so a vector is turned first from the ecliptic to
    // the equator, then by the equinox offset, and last from FK5 to the Hipparcos frame. Rotations
    // do not commute, so this order matters.
    eraRx(-ObliquityArcsec * ERFA_DAS2R, m);
    eraRz(EquinoxOffsetArcsec * ERFA_DAS2R, m);
    eraFk5hip(r5h, s5h);
    eraRxr(r5h, m, r);
    Matrix out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
    return out;
}

Vector3 Rotate(const Matrix& m, const Vector3& p)
{
    Vector3 r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
    return r;
}

}  // namespace

Vsop87Body Vsop87BodyOf(Body body)
{
    switch (body) {
    case Body::Mercury: return Vsop87Body::Mercury;
    case Body::Venus: return Vsop87Body::Venus;
    case Body::Mars: return Vsop87Body::Mars;
    case Body::Jupiter: return Vsop87Body::Jupiter;
    case Body::Saturn: return Vsop87Body::Saturn;
    case Body::Uranus: return Vsop87Body::Uranus;
    case Body::Neptune: return Vsop87Body::Neptune;
    case Body::Sun:
    case Body::Moon: break;
    }
    // Reached by the Sun and the Moon, which have no series here, and by any value outside the
    // enumeration.
    throw std::invalid_argument("Vsop87BodyOf: not a planet");
}

void Vsop87SphericalBlock(Vsop87Body planet, double tt1, double tt2, double stepDays, int count,
                          EclipticSpherical* out)
{
    // Checked before anything is written: the work arrays here and in Evaluate hold Vsop87BlockMax
    // instants.
    if (count < 1 || count > Vsop87BlockMax)
        throw std::invalid_argument("Vsop87SphericalBlock: count out of range");
    const vsop87::Planet& p = vsop87::Planets[static_cast<int>(planet)];
    // J2000 is taken from the large part of the date first, so that the small part keeps its
    // digits. With tt1 = 2451545.0 and tt2 = 3652.5, t0 is 0.01.
    const double t0 = ((tt1 - J2000) + tt2) / DaysPerMillennium;
    const double dt = stepDays / DaysPerMillennium;
    double v[3][Vsop87BlockMax], r[3][Vsop87BlockMax];
    Evaluate(p.l, t0, dt, count, v[0], r[0]);
    Evaluate(p.b, t0, dt, count, v[1], r[1]);
    Evaluate(p.r, t0, dt, count, v[2], r[2]);
    for (int i = 0; i < count; ++i) {
        out[i].l = v[0][i];
        out[i].b = v[1][i];
        out[i].r = v[2][i];
        out[i].dl = r[0][i] / DaysPerMillennium;
        out[i].db = r[1][i] / DaysPerMillennium;
        out[i].dr = r[2][i] / DaysPerMillennium;
    }
}

EclipticSpherical Vsop87Spherical(Vsop87Body planet, double tt1, double tt2)
{
    EclipticSpherical s;
    // A block of one instant, for which the step plays no part.
    Vsop87SphericalBlock(planet, tt1, tt2, 0.0, 1, &s);
    return s;
}

StateVector Vsop87Equatorial(const EclipticSpherical& s)
{
    // Built on the first call and kept, since the matrix does not depend on the date or the
    // planet.
    static const Matrix toIcrs = EclipticToIcrs();
    const double cl = std::cos(s.l), sl = std::sin(s.l);
    const double cb = std::cos(s.b), sb = std::sin(s.b);
    const Vector3 p{s.r * cb * cl, s.r * cb * sl, s.r * sb};
    // The time derivative of each component of p, term by term for r, b and l. The rates are per
    // day, so the velocity is too. The matrix is constant in time, so the same rotation serves
    // both vectors.
    const Vector3 v{s.dr * cb * cl - s.r * sb * s.db * cl - s.r * cb * sl * s.dl,
                    s.dr * cb * sl - s.r * sb * s.db * sl + s.r * cb * cl * s.dl,
                    s.dr * sb + s.r * cb * s.db};
    StateVector out;
    out.p = Rotate(toIcrs, p);
    out.v = Rotate(toIcrs, v);
    return out;
}

StateVector Vsop87Heliocentric(Vsop87Body planet, double tt1, double tt2)
{
    return Vsop87Equatorial(Vsop87Spherical(planet, tt1, tt2));
}

}  // namespace pe
