#include <cmath>

#include "numeric/sincos.hpp"

#include "classic/ephemeris.hpp"

namespace pe {

namespace {

constexpr long double J1900 = 2415020.0L;
constexpr long double DaysPerCentury = 36525.0L;

}  // namespace

SunQuantities SunPositionQuantities(const JulianDay& jd)
{
    SunQuantities s;
    const Real48 t = (jd - J1900) / DaysPerCentury;
    s.centuries = t;

    const Real48 meanLongitude = (t * 36000.76892L + 279.69668L) + (t * 0.0003025L) * t;
    const Real48 meanAnomaly =
        ((t * 35999.04975L + 358.47583L) - (t * 0.00015L) * t) - ((t * 0.0000033L) * t) * t;
    const Real48 e = (0.01675104L - t * 0.0000418L) - (t * 0.000000126L) * t;
    const Real48 mr = Radians(meanAnomaly);
    const Real48 centre = ((1.91946L - t * 0.004789L) - (t * 0.000014L) * t) * Sin(mr) +
                          (0.020094L - t * 0.0001L) * Sin(mr * 2) + Sin(mr * 3) * 0.000293L;
    const Real48 trueLongitude = meanLongitude + centre;
    const Real48 v = meanAnomaly + centre;
    const Real48 vr = Radians(v);
    // 1 - e^2 is 1 minus the stored product, not a factored form.
    Real48 r = ((1.0L - e * e) * 1.0000002L) / (e * Cos(vr) + 1);
    const Real48 node = 259.18L - t * 1934.142L;
    const Real48 noder = Radians(node);
    const auto [sinNode, cosNode] = SinCos(noder);
    Real48 lambda = (trueLongitude - 0.00569L) - sinNode * 0.00479L;

    const Real48 a1 = t * 22518.7541L + 153.23L;
    const Real48 a2 = t * 45037.5082L + 216.57L;
    const Real48 a3 = t * 32964.3577L + 312.69L;
    const Real48 a4 = (t * 445267.1142L + 350.74L) - (t * 0.00144L) * t;
    const Real48 a5 = t * 20.2L + 231.19L;
    const Real48 a6 = t * 65928.7155L + 353.4L;

    // The arguments in radians, each sine and cosine taken once.
    const long double a1r = Radians(a1), a2r = Radians(a2), a3r = Radians(a3);
    const long double a4r = Radians(a4), a5r = Radians(a5), a6r = Radians(a6);
    // Each sum of periodic terms is carried in extended precision and stored once.
    const SineCosine of1 = SinCos(a1r), of2 = SinCos(a2r), of3 = SinCos(a3r), of4 = SinCos(a4r);
    lambda = lambda + of1.cosine * 0.00134L + of2.cosine * 0.00154L + of3.cosine * 0.002L +
             of4.sine * 0.00179L + Sin(a5r) * 0.00178L;
    r = r + of1.sine * 0.00000543L + of2.sine * 0.00001575L + of3.sine * 0.00001627L +
        of4.cosine * 0.00003076L + Sin(a6r) * 0.00000927L;
    const Real48 lambdar = Radians(lambda);

    // The apparent obliquity: the mean one plus the leading nutation term.
    const Real48 epsilon =
        (((23.452294L - t * 0.0130125L) - (t * 0.00000164L) * t) + ((t * 0.000000503L) * t) * t) +
        cosNode * 0.00256L;
    const Real48 epsilonr = Radians(epsilon);

    // Each sine and cosine is taken once; the formulas read the same values.
    const auto [sinEps, cosEps] = SinCos(epsilonr);
    const auto [sinLambda, cosLambda] = SinCos(lambdar);
    const Real48 alpha0 = atanl((cosEps * sinLambda) / cosLambda);
    // The arc sine of sin(eps) sin(lambda), written with the arc tangent.
    const Real48 delta = atanl((sinEps * sinLambda) /
                               sqrtl(1.0L - ((sinEps * sinEps) * sinLambda) * sinLambda));
    const auto [sinDelta, cosDelta] = SinCos(delta);
    const Real48 sinAlpha = (cosEps * sinLambda) / cosDelta;

    // The quadrant from the signs of sin(alpha) and of the arc tangent.
    const int s1 = sinAlpha < 0 ? -1 : 1;
    const int s2 = alpha0 < 0 ? -1 : 1;
    const Real48 alpha = (alpha0 + Pi) - ((s1 + s2) * Pi) / 2;

    s.meanLongitude = meanLongitude;
    s.meanAnomaly = meanAnomaly;
    s.eccentricity = e;
    s.radiusVector = r;
    s.longitude = lambda;
    s.obliquity = epsilon;
    s.rightAscension = alpha;
    s.declination = delta;
    const SineCosine ofAlpha = SinCos(alpha);
    s.X = (r * ofAlpha.cosine) * cosDelta;
    s.Y = (r * ofAlpha.sine) * cosDelta;
    s.Z = r * sinDelta;
    return s;
}

void SunPosition(const JulianDay& jd, Real48& X, Real48& Y, Real48& Z)
{
    const SunQuantities s = SunPositionQuantities(jd);
    X = s.X;
    Y = s.Y;
    Z = s.Z;
}

}  // namespace pe
