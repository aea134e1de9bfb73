// Delta T from observations, the spline of the Earth's rotation before them,
// and the long-term parabola after.
#include "accurate/delta_t.hpp"

#include <cmath>
#include <iterator>

#include "accurate/delta_t_data.hpp"

namespace pe {

namespace {

// One piece of the spline: from year k0 to k1, a0 + a1 t + a2 t^2 + a3 t^3
// seconds, t = (year - k0)/(k1 - k0). The rows of Table S15 (v. 2020) of HM
// Nautical Almanac Office up to the first observed month.
struct SplinePiece {
    double k0, k1, a0, a1, a2, a3;
};

constexpr SplinePiece Spline[] = {
    {-720.0, -100.0, 20371.848, -9999.586, 776.247, 409.160},
    {-100.0, 400.0, 11557.668, -5822.270, 1303.151, -503.433},
    {400.0, 1000.0, 6535.116, -5671.519, -298.291, 1085.087},
    {1000.0, 1150.0, 1650.393, -753.210, 184.811, -25.346},
    {1150.0, 1300.0, 1056.647, -459.628, 108.771, -24.641},
    {1300.0, 1500.0, 681.149, -421.345, 61.953, -29.414},
    {1500.0, 1600.0, 292.343, -192.841, -6.572, 16.197},
    {1600.0, 1650.0, 109.127, -78.697, 10.505, 3.018},
    {1650.0, 1720.0, 43.952, -68.089, 38.333, -2.127},
    {1720.0, 1800.0, 12.068, 2.507, 41.731, -37.939},
    {1800.0, 1810.0, 18.367, -3.481, -1.126, 1.918},
    {1810.0, 1820.0, 15.678, 0.021, 4.629, -3.812},
    {1820.0, 1830.0, 16.516, -2.157, -6.806, 3.250},
    {1830.0, 1840.0, 10.804, -6.018, 2.944, -0.096},
    {1840.0, 1850.0, 7.634, -0.416, 2.658, -0.539},
    {1850.0, 1855.0, 9.338, 1.642, 0.261, -0.883},
    {1855.0, 1860.0, 10.357, -0.486, -2.389, 1.558},
    {1860.0, 1865.0, 9.040, -0.591, 2.284, -2.477},
    {1865.0, 1870.0, 8.255, -3.456, -5.148, 2.720},
    {1870.0, 1875.0, 2.371, -5.593, 3.011, -0.914},
    {1875.0, 1880.0, -1.126, -2.314, 0.269, -0.039},
    {1880.0, 1885.0, -3.210, -1.893, 0.152, 0.563},
    {1885.0, 1890.0, -4.388, 0.101, 1.842, -1.438},
    {1890.0, 1895.0, -3.884, -0.531, -2.474, 1.871},
    {1895.0, 1900.0, -5.017, 0.134, 3.138, -0.232},
    {1900.0, 1905.0, -1.977, 5.715, 2.443, -1.257},
    {1905.0, 1910.0, 4.923, 6.828, -1.329, 0.720},
    {1910.0, 1915.0, 11.142, 6.330, 0.831, -0.825},
    {1915.0, 1920.0, 17.479, 5.518, -1.643, 0.262},
    {1920.0, 1925.0, 21.617, 3.020, -0.856, 0.008},
    {1925.0, 1930.0, 23.789, 1.333, -0.831, 0.127},
    {1930.0, 1935.0, 24.418, 0.052, -0.449, 0.142},
    {1935.0, 1940.0, 24.164, -0.419, -0.022, 0.702},
    {1940.0, 1945.0, 24.426, 1.645, 2.086, -1.106},
    {1945.0, 1950.0, 27.050, 2.499, -1.232, 0.614},
    {1950.0, 1953.0, 28.932, 1.127, 0.220, -0.277},
    {1953.0, 1956.0, 30.002, 0.737, -0.610, 0.631},
    {1956.0, 1959.0, 30.760, 1.409, 1.282, -0.799},
    {1959.0, 1962.0, 32.652, 1.577, -1.115, 0.507},
    {1962.0, 1965.0, 33.621, 0.868, 0.406, 0.199},
    {1965.0, 1968.0, 35.093, 2.275, 1.002, -0.414},
    {1968.0, 1971.0, 37.956, 3.035, -0.242, 0.202},
    {1971.0, 1974.0, 40.951, 3.157, 0.364, -0.229},
};

// Years over which the spline is brought onto the first observed month.
constexpr double JoinYears = 10.0;
// The cubic from the last observation to the long-term parabola.
constexpr double BridgeYears = 100.0;

double Parabola(double y)
{
    const double u = (y - 1825.0) / 100.0;
    return -320.0 + 32.5 * u * u;
}

double ParabolaRate(double y) { return 2.0 * 32.5 * (y - 1825.0) / 1e4; }

double SplineAt(double y)
{
    // The first piece whose end lies beyond y (the last one for its own end).
    const SplinePiece* p = std::begin(Spline);
    while (p + 1 != std::end(Spline) && y >= p->k1) ++p;
    const double t = (y - p->k0) / (p->k1 - p->k0);
    return ((p->a3 * t + p->a2) * t + p->a1) * t + p->a0;
}

double ObservedFirst()
{
    return delta_t::ObservedFirstYear + (delta_t::ObservedFirstMonth - 1) / 12.0;
}

double ObservedLast() { return ObservedFirst() + (delta_t::ObservedCount - 1) / 12.0; }

double ObservedAt(double y)
{
    const double q = (y - ObservedFirst()) * 12.0;
    int k = static_cast<int>(std::floor(q));
    if (k >= delta_t::ObservedCount - 1) k = delta_t::ObservedCount - 2;
    if (k < 0) k = 0;
    const double s = q - k;
    return delta_t::Observed[k] + s * (delta_t::Observed[k + 1] - delta_t::Observed[k]);
}

// After the observations: the parabola raised onto the last observed value,
// reached by a cubic (Hermite) over BridgeYears from the observed rate.
double Future(double y)
{
    const double y0 = ObservedLast();
    const double d0 = delta_t::Observed[delta_t::ObservedCount - 1];
    const double rate0 = d0 - delta_t::Observed[delta_t::ObservedCount - 13];
    const double lift = d0 - Parabola(y0);
    const double y1 = y0 + BridgeYears;
    if (y >= y1) return Parabola(y) + lift;
    const double d1 = Parabola(y1) + lift, rate1 = ParabolaRate(y1);
    const double s = (y - y0) / BridgeYears, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * d0 + (s3 - 2 * s2 + s) * BridgeYears * rate0 +
           (-2 * s3 + 3 * s2) * d1 + (s3 - s2) * BridgeYears * rate1;
}

}  // namespace

double DeltaTSeconds(double y)
{
    const double first = ObservedFirst();
    if (y < std::begin(Spline)->k0) {
        const double k0 = std::begin(Spline)->k0;
        return Parabola(y) + (SplineAt(k0) - Parabola(k0));
    }
    if (y < first - JoinYears) return SplineAt(y);
    if (y < first) {
        const double gap = delta_t::Observed[0] - SplineAt(first);
        return SplineAt(y) + gap * (y - (first - JoinYears)) / JoinYears;
    }
    if (y <= ObservedLast()) return ObservedAt(y);
    return Future(y);
}

double DecimalYearOfJulianDay(double jd)
{
    return 2000.0 + (jd - 2451544.5) / 365.2425;
}

}  // namespace pe
