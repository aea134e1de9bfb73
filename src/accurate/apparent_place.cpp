// Apparent geocentric places from ERFA.
#include "accurate/apparent_place.hpp"

#include <cmath>
#include <stdexcept>

#include <erfa.h>
#include <erfam.h>

#include "accurate/moon_series.hpp"
#include "accurate/vsop87.hpp"

namespace pe {

namespace {

// The speed of light in AU per day (ERFA's own constant, so the light time
// matches its ephemerides' units).
constexpr double LightAuPerDay = ERFA_DC;

double Norm(const Vector3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3 Minus(const double (&a)[3], const Vector3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Scales the velocity of a retarded position by the light time's rate:
// d/dt P(t - tau(t)) = P'(t - tau) (1 - tau'), tau' = (range rate) / c.
StateVector Retarded(const double (&body)[2][3], const Vector3& earthP, const Vector3& earthV)
{
    StateVector s;
    s.p = Minus(body[0], earthP);
    const Vector3 rel = Minus(body[1], earthV);
    const double shrink = 1.0 - Dot(s.p, rel) / Norm(s.p) / LightAuPerDay;
    for (int i = 0; i < 3; ++i) s.v[i] = body[1][i] * shrink - earthV[i];
    return s;
}

StateVector Retarded(const StateVector& body, const Vector3& earthP, const Vector3& earthV)
{
    double pv[2][3];
    for (int i = 0; i < 3; ++i) {
        pv[0][i] = body.p[i];
        pv[1][i] = body.v[i];
    }
    return Retarded(pv, earthP, earthV);
}

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Annual aberration of a geocentric vector, keeping its length.
void Aberrate(StateVector& s, const EarthState& earth)
{
    double v[3], pnat[3], ppr[3];
    double v2 = 0;
    for (int i = 0; i < 3; ++i) {
        v[i] = earth.barycentricVelocity[i] / LightAuPerDay;
        v2 += v[i] * v[i];
    }
    const double d = Norm(s.p);
    for (int i = 0; i < 3; ++i) pnat[i] = s.p[i] / d;
    eraAb(pnat, v, Norm(earth.heliocentric.p), std::sqrt(1.0 - v2), ppr);
    for (int i = 0; i < 3; ++i) s.p[i] = ppr[i] * d;
}

}  // namespace

EarthState EarthAt(double tt1, double tt2)
{
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt1, tt2, pvh, pvb);  // status 1 (outside 1900-2100) only warns
    EarthState e;
    for (int i = 0; i < 3; ++i) {
        e.heliocentric.p[i] = pvh[0][i];
        e.heliocentric.v[i] = pvh[1][i];
        e.barycentricVelocity[i] = pvb[1][i];
    }
    return e;
}

StateVector ApparentGeocentric(Body body, double tt1, double tt2, const EarthState& earth,
                               const EphemerisSource& source)
{
    const Vector3& ep = earth.heliocentric.p;
    const Vector3& ev = earth.heliocentric.v;
    if (body == Body::Sun) {
        StateVector s;
        for (int i = 0; i < 3; ++i) {
            s.p[i] = -ep[i];
            s.v[i] = -ev[i];
        }
        Aberrate(s, earth);
        return s;
    }
    if (body == Body::Moon) {
        const StateVector m = source ? source(body, tt1, tt2) : MoonGeocentric(tt1, tt2);
        // Back along the velocity by the light time: the Moon's acceleration
        // over 1.3 s moves it by nanometres' worth of arc.
        const double tau = Norm(m.p) / LightAuPerDay;
        StateVector emitted;
        for (int i = 0; i < 3; ++i) {
            emitted.p[i] = m.p[i] - tau * m.v[i];
            emitted.v[i] = m.v[i];
        }
        const Vector3 zero{};
        return Retarded(emitted, zero, zero);
    }
    if (!IsPlanet(body)) throw std::invalid_argument("ApparentGeocentric: not a body");
    const auto planetAt = [&](double t2) {
        return source ? source(body, tt1, t2) : Vsop87Heliocentric(Vsop87BodyOf(body), tt1, t2);
    };
    StateVector planet;
    double tau = 0;
    for (int pass = 0; pass < 2; ++pass) {
        planet = planetAt(tt2 - tau);
        tau = Norm(Minus(planet.p, ep)) / LightAuPerDay;
    }
    planet = planetAt(tt2 - tau);
    StateVector s = Retarded(planet, ep, ev);
    Aberrate(s, earth);
    return s;
}

EquatorOfDate EquatorOfDateAt(double tt1, double tt2)
{
    double r[3][3];
    eraPnm06a(tt1, tt2, r);
    return EquatorOfDateOfMatrix(r, tt1, tt2);
}

EquatorOfDate EquatorOfDateOfMatrix(const double rnpb[3][3], double tt1, double tt2)
{
    EquatorOfDate e;
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e.rnpb[i][j] = r[i][j] = rnpb[i][j];
    double x, y;
    eraBpn2xy(r, &x, &y);
    e.equationOfOrigins = eraEors(r, eraS06(tt1, tt2, x, y));
    return e;
}

}  // namespace pe
