// Places from a coarse grid of ephemeris values.
#include "accurate/place_cache.hpp"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "accurate/delta_t.hpp"

namespace pe {

namespace {

constexpr double J2000 = 2451545.0;

double StepOf(Body body)
{
    if (body == Body::Sun) return SunStepDays;
    if (body == Body::Moon) return MoonStepDays;
    return PlanetStepDays;
}

// The Hermite polynomial of degree 7 through four equally spaced nodes
// 0, 1, 2, 3 (in steps of h days) with their values p and rates v (per day),
// in Newton's form: the divided differences c on the doubled nodes, where a
// difference of a node with itself is the node's rate.
struct HermiteSeven {
    double c[8];
};

HermiteSeven HermiteOfFour(const double (&p)[4], const double (&v)[4], double h)
{
    constexpr int N = 8;
    double z[N];
    HermiteSeven e;
    double* c = e.c;
    for (int n = 0; n < 4; ++n) {
        z[2 * n] = z[2 * n + 1] = n;
        c[2 * n] = c[2 * n + 1] = p[n];
    }
    // First differences: the rates (per step) on the doubled nodes, chords between them.
    for (int i = N - 1; i >= 1; --i)
        c[i] = (z[i] == z[i - 1]) ? v[i / 2] * h : (c[i] - c[i - 1]) / (z[i] - z[i - 1]);
    for (int order = 2; order < N; ++order)
        for (int i = N - 1; i >= order; --i) c[i] = (c[i] - c[i - 1]) / (z[i] - z[i - order]);
    return e;
}

// Its value at x steps (Horner's rule on the nodes 0, 0, 1, 1, 2, 2, 3, 3).
double ValueAt(const HermiteSeven& e, double x)
{
    double f = e.c[7];
    for (int i = 6; i >= 0; --i) f = f * (x - static_cast<double>(i / 2)) + e.c[i];
    return f;
}

// Its value and its rate per day at x steps.
void ValueAndRateAt(const HermiteSeven& e, double x, double h, double& value, double& rate)
{
    double f = e.c[7], d = 0;
    for (int i = 6; i >= 0; --i) {
        d = d * (x - static_cast<double>(i / 2)) + f;
        f = f * (x - static_cast<double>(i / 2)) + e.c[i];
    }
    value = f;
    rate = d / h;
}

Vector3 Rotate(const std::array<Vector3, 3>& m, const Vector3& p)
{
    Vector3 r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
    return r;
}

}  // namespace

double EarthRotationAngle(double ut)
{
    constexpr double TwoPi = 2 * 3.14159265358979323846;
    constexpr double AtJ2000 = 0.7790572732640;         // turns at JD 2451545.0 UT1
    constexpr double BeyondOnePerDay = 0.00273781191135448;  // turns per UT1 day beyond one
    const double whole = std::floor(ut);
    const double turns = AtJ2000 + (ut - whole) + BeyondOnePerDay * ut;
    return TwoPi * (turns - std::floor(turns));
}

EquatorOfDate EquatorOfDateAbridged(double tt1, double tt2)
{
    double gamb, phib, psib, epsa, dpsi, deps, r[3][3];
    eraPfw06(tt1, tt2, &gamb, &phib, &psib, &epsa);
    eraNut00b(tt1, tt2, &dpsi, &deps);
    eraFw2m(gamb, phib, psib + dpsi, epsa + deps, r);
    EquatorOfDate e;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e.rnpb[i][j] = r[i][j];
    double x, y;
    eraBpn2xy(r, &x, &y);
    e.equationOfOrigins = eraEors(r, eraS06(tt1, tt2, x, y));
    return e;
}

double PlaceCache::DeltaTDays(double utDays)
{
    return DeltaTSeconds(DecimalYearOfJulianDay(J2000 + utDays)) / 86400.0;
}

const EarthState& PlaceCache::EarthNode(std::int64_t k)
{
    return earth_.At(k, [k] { return pe::EarthAt(J2000, static_cast<double>(k) * EarthStepDays); });
}

const EquatorOfDate& PlaceCache::EquatorNode(std::int64_t k)
{
    return equator_.At(k, [k] { return EquatorOfDateAbridged(J2000, static_cast<double>(k) * EquatorStepDays); });
}

EarthState PlaceCache::EarthAt(double tt)
{
    const double q = tt / EarthStepDays;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    const double s = q - static_cast<double>(k);
    EarthState nodes[4];
    for (int n = 0; n < 4; ++n) nodes[n] = EarthNode(k - 1 + n);
    EarthState e;
    for (int i = 0; i < 3; ++i) {
        double p[4], v[4];
        for (int n = 0; n < 4; ++n) {
            p[n] = nodes[n].heliocentric.p[i];
            v[n] = nodes[n].heliocentric.v[i];
        }
        double value, rate;
        ValueAndRateAt(HermiteOfFour(p, v, EarthStepDays), 1 + s, EarthStepDays, value, rate);
        e.heliocentric.p[i] = value;
        e.heliocentric.v[i] = rate;
    }
    const double w[4] = {-s * (s - 1) * (s - 2) / 6, (s + 1) * (s - 1) * (s - 2) / 2,
                         -(s + 1) * s * (s - 2) / 2, (s + 1) * s * (s - 1) / 6};
    for (int i = 0; i < 3; ++i) {
        e.barycentricVelocity[i] = 0;
        for (int n = 0; n < 4; ++n) e.barycentricVelocity[i] += w[n] * nodes[n].barycentricVelocity[i];
    }
    return e;
}

const StateVector& PlaceCache::BodyNode(Body body, std::int64_t k)
{
    return bodies_[static_cast<std::size_t>(body)].At(k, [this, body, k] {
        const double tt = static_cast<double>(k) * StepOf(body);
        // The interpolated Earth: eraEpv00 stays at the Earth's own grid.
        const EarthState earth = EarthAt(tt);
        return ApparentGeocentric(body, J2000, tt, earth);
    });
}

EquatorOfDate PlaceCache::EquatorAt(double tt)
{
    const double q = tt / EquatorStepDays;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    const double s = q - static_cast<double>(k);
    // Lagrange weights for the nodes k-1, k, k+1, k+2 at k + s.
    const double w[4] = {-s * (s - 1) * (s - 2) / 6, (s + 1) * (s - 1) * (s - 2) / 2,
                         -(s + 1) * s * (s - 2) / 2, (s + 1) * s * (s - 1) / 6};
    EquatorStep& step = lastEquatorStep_;
    if (!step.filled || step.k != k) {
        for (int n = 0; n < 4; ++n) step.nodes[n] = EquatorNode(k - 1 + n);
        step.k = k;
        step.filled = true;
    }
    EquatorOfDate r;
    r.equationOfOrigins = 0;
    for (auto& row : r.rnpb) row = {0, 0, 0};
    for (int n = 0; n < 4; ++n) {
        const EquatorOfDate& e = step.nodes[n];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.rnpb[i][j] += w[n] * e.rnpb[i][j];
        r.equationOfOrigins += w[n] * e.equationOfOrigins;
    }
    return r;
}

PlaceOfDate PlaceCache::PlaceAt(Body body, double ut)
{
    const double tt = ut + DeltaTDays(ut);
    const double h = StepOf(body);
    const double q = tt / h;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    BodyStep& step = lastBodyStep_[static_cast<std::size_t>(body)];
    if (!step.filled || step.k != k) {
        StateVector nodes[4];
        for (int n = 0; n < 4; ++n) nodes[n] = BodyNode(body, k - 1 + n);
        for (int i = 0; i < 3; ++i) {
            double p[4], v[4];
            for (int n = 0; n < 4; ++n) {
                p[n] = nodes[n].p[i];
                v[n] = nodes[n].v[i];
            }
            const HermiteSeven e = HermiteOfFour(p, v, h);
            for (int j = 0; j < 8; ++j) step.c[i][j] = e.c[j];
        }
        step.k = k;
        step.filled = true;
    }
    Vector3 gcrs;
    for (int i = 0; i < 3; ++i) {
        HermiteSeven e;
        for (int j = 0; j < 8; ++j) e.c[j] = step.c[i][j];
        gcrs[i] = ValueAt(e, 1 + (q - static_cast<double>(k)));
    }
    const EquatorOfDate eq = EquatorAt(tt);
    PlaceOfDate place;
    place.trueOfDate = Rotate(eq.rnpb, gcrs);
    place.siderealTime = EarthRotationAngle(ut) - eq.equationOfOrigins;
    return place;
}

PlaceOfDate PlaceCache::DirectPlaceAt(Body body, double ut)
{
    const double tt = ut + DeltaTDays(ut);
    const EarthState earth = pe::EarthAt(J2000, tt);
    const StateVector s = ApparentGeocentric(body, J2000, tt, earth);
    const EquatorOfDate eq = EquatorOfDateAbridged(J2000, tt);
    PlaceOfDate place;
    place.trueOfDate = Rotate(eq.rnpb, s.p);
    place.siderealTime = eraEra00(J2000, ut) - eq.equationOfOrigins;
    return place;
}

}  // namespace pe
