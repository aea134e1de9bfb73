#include <cmath>

#include "numeric/sincos.hpp"

#include "classic/ephemeris.hpp"

namespace pe {

namespace {

constexpr long double J1900 = 2415020.0L;
constexpr long double DaysPerCentury = 36525.0L;

}  // namespace

void PlanetPlace(const Real48& a, const Real48& e, const Real48& omega, const Real48& node,
                 const Real48& inclination, const JulianDay& jd, const Real48& X, const Real48& Y,
                 const Real48& Z, Real48& rightAscension, Real48& declination,
                 const Real48& meanAnomaly)
{
    const Real48 E = SolveKepler(meanAnomaly, e);
    const Real48 noder = Radians(node);
    // The mean obliquity of date, without nutation; the day count from 1900
    // is formed anew, in extended precision, for each of its uses.
    const Real48 epsilon =
        ((23.452294L - ((jd - J1900) * 0.013012L) / DaysPerCentury) -
         ((((jd - J1900) * 0.000001L) / DaysPerCentury) * (jd - J1900)) / DaysPerCentury) *
        Pi / 180;
    const Real48 omegar = Radians(omega);
    const Real48 ir = Radians(inclination);

    // Each sine and cosine is taken once; the formulas read the same values.
    const auto [sinNode, cosNode] = SinCos(noder);
    const auto [sinIncl, cosIncl] = SinCos(ir);
    const auto [sinEps, cosEps] = SinCos(epsilon);
    const auto [sinOmega, cosOmega] = SinCos(omegar);

    const Real48 nx = cosNode;
    const Real48 kx = (-cosIncl) * sinNode;
    const Real48 ny = sinNode * cosEps;
    const Real48 ky = (cosIncl * cosNode) * cosEps - sinIncl * sinEps;
    const Real48 nz = sinNode * sinEps;
    const Real48 kz = (cosIncl * cosNode) * sinEps + sinIncl * cosEps;

    const Real48 px = nx * cosOmega + kx * sinOmega;
    const Real48 py = ny * cosOmega + ky * sinOmega;
    const Real48 pz = nz * cosOmega + kz * sinOmega;
    const Real48 qx = kx * cosOmega - nx * sinOmega;
    const Real48 qy = ky * cosOmega - ny * sinOmega;
    const Real48 qz = kz * cosOmega - nz * sinOmega;

    // 1 - e^2 is 1 minus the product, not a factored form.
    const auto [sinE, cosE] = SinCos(E);
    const long double minorAxisFactor = sqrtl(1.0L - e * e);
    const Real48 hx = (a * px) * (cosE - e) + ((a * qx) * minorAxisFactor) * sinE;
    const Real48 hy = (a * py) * (cosE - e) + ((a * qy) * minorAxisFactor) * sinE;
    const Real48 hz = (a * pz) * (cosE - e) + ((a * qz) * minorAxisFactor) * sinE;

    const Real48 gx = hx + X;
    const Real48 gy = hy + Y;
    const Real48 gz = hz + Z;

    // On the z axis both quotients are undefined: the place is the pole.
    if (gx == 0 && gy == 0) {
        rightAscension = 0.0L;
        declination = gz > 0 ? 90.0L : (gz < 0 ? -90.0L : 0.0L);
        return;
    }

    if (gx == 0) {
        // The limit of the arc tangent, instead of a division by zero.
        rightAscension = gy > 0 ? 6.0L : 18.0L;
    } else if (gy == 0 && gx < 0) {
        // gy/gx is -0 here and its arc tangent -0, which the sign tests would
        // put at 0h; the direction is 12h.
        rightAscension = 12.0L;
    } else {
        // The arc tangent in degrees is stored in the output, and the sign
        // test reads it as stored.
        rightAscension = Degrees(atanl(gy / gx));
        const int s1 = gy < 0 ? -1 : 1;
        const int s2 = rightAscension < 0 ? -1 : 1;
        const int q = 90 * (s1 + s2);
        rightAscension = ((rightAscension + 180) - q) / 15;
    }

    declination = Degrees(atanl(gz / sqrtl(gx * gx + gy * gy)));
}

void PlanetPlaceFromSun(JulianDay jd, PlanetIndex planet, const Real48& X, const Real48& Y, const Real48& Z,
                        ElementArrays& elements, Real48& rightAscension, Real48& declination)
{
    const PlanetIndex p = planet;
    PlanetElements(jd, elements.NodeLongitude, elements.Inclination, elements.Eccentricity,
                   elements.SemiMajorAxis, elements.PerihelionArgument, elements.MeanAnomaly, p);
    PlanetPlace(elements.SemiMajorAxis[p], elements.Eccentricity[p], elements.PerihelionArgument[p],
                elements.NodeLongitude[p], elements.Inclination[p], jd, X, Y, Z, rightAscension,
                declination, elements.MeanAnomaly[p]);
}

void PlanetPlaceAt(JulianDay jd, PlanetIndex planet, ElementArrays& elements, Real48& rightAscension,
                   Real48& declination)
{
    Real48 X, Y, Z;
    SunPosition(jd, X, Y, Z);
    PlanetPlaceFromSun(jd, planet, X, Y, Z, elements, rightAscension, declination);
}

}  // namespace pe
