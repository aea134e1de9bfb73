// The Moon from the series of ELP/MPP02.
#include "accurate/moon_series.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

#include <erfa.h>
#include <erfam.h>

#include "accurate/moon_data.hpp"

namespace pe {

namespace {

constexpr double J2000 = 2451545.0;
constexpr double DaysPerCentury = 36525.0;
constexpr double KmPerAu = ERFA_DAU / 1000.0;

// A coordinate and its rate per century at count instants t0 + i dt.
void Evaluate(const elp::Coordinate& c, double t0, double dt, int count, double* value, double* rate)
{
    for (int i = 0; i < count; ++i) value[i] = rate[i] = 0;
    const double tm = t0 + 0.5 * (count - 1) * dt;
    for (int n = 0; n < c.count; ++n) {
        const elp::Series& series = c.powers[n];
        double sum[MoonBlockMax] = {}, dsum[MoonBlockMax] = {};
        for (int j = 0; j < series.count; ++j) {
            const elp::Term& term = series.terms[j];
            const double phase = term.p0 + t0 * (term.p1 + t0 * (term.p2 + t0 * (term.p3 + t0 * term.p4)));
            const double speed = term.p1 + tm * (2 * term.p2 + tm * (3 * term.p3 + tm * 4 * term.p4));
            double sn = std::sin(phase), cs = std::cos(phase);
            const double sstep = std::sin(speed * dt), cstep = std::cos(speed * dt);
            const double as = term.a * speed;
            for (int i = 0;;) {
                sum[i] += term.a * sn;
                dsum[i] += as * cs;
                if (++i == count) break;
                const double s2 = sn * cstep + cs * sstep;
                cs = cs * cstep - sn * sstep;
                sn = s2;
            }
        }
        for (int i = 0; i < count; ++i) {
            const double t = t0 + i * dt;
            const double tn = std::pow(t, n), ntn = n == 0 ? 0.0 : n * std::pow(t, n - 1);
            value[i] += tn * sum[i];
            rate[i] += tn * dsum[i] + ntn * sum[i];
        }
    }
}

// The theory's axes at an instant (the mean ecliptic of date, its longitudes
// counted from the departure point: the point of the ecliptic of date that
// the shortest turn from the J2000 ecliptic carries the J2000 equinox to) to
// the GCRS: that turn about the line of the two ecliptics' nodes, by their
// inclination, then the J2000 ecliptic to the GCRS. The ecliptics are the
// IAU 2006 ones (eraEcm06: the ecliptic of date's pole is its matrix's last
// row).
void TheoryToGcrs(double tt1, double tt2, double (&m)[3][3])
{
    double e0[3][3], et[3][3];
    eraEcm06(J2000, 0.0, e0);
    eraEcm06(tt1, tt2, et);
    double k[3];  // the pole of date on the J2000 ecliptic's axes
    eraRxp(e0, et[2], k);
    // Rodrigues's rotation of z onto k: axis z x k, angle acos(k_z).
    const double s = std::hypot(k[0], k[1]), c = k[2];
    double turn[3][3];
    eraIr(turn);
    if (s > 0) {
        const double ux = -k[1] / s, uy = k[0] / s;  // (z x k) / |z x k|
        const double v = 1.0 - c;
        turn[0][0] = c + ux * ux * v;
        turn[0][1] = ux * uy * v;
        turn[0][2] = uy * s;
        turn[1][0] = ux * uy * v;
        turn[1][1] = c + uy * uy * v;
        turn[1][2] = -ux * s;
        turn[2][0] = -uy * s;
        turn[2][1] = ux * s;
        turn[2][2] = c;
    }
    double e0t[3][3];
    eraTr(e0, e0t);
    eraRxr(e0t, turn, m);
}

}  // namespace

void MoonGeocentricBlock(double tt1, double tt2, double stepDays, int count, StateVector* out)
{
    if (count < 1 || count > MoonBlockMax) throw std::invalid_argument("MoonGeocentricBlock: count out of range");
    const double t0 = ((tt1 - J2000) + tt2) / DaysPerCentury;
    const double dt = stepDays / DaysPerCentury;
    double l[MoonBlockMax], dl[MoonBlockMax], b[MoonBlockMax], db[MoonBlockMax], r[MoonBlockMax],
        dr[MoonBlockMax];
    Evaluate(elp::Longitude, t0, dt, count, l, dl);
    Evaluate(elp::Latitude, t0, dt, count, b, db);
    Evaluate(elp::Distance, t0, dt, count, r, dr);
    double first[3][3], last[3][3];
    TheoryToGcrs(tt1, tt2, first);
    TheoryToGcrs(tt1, tt2 + (count - 1) * stepDays, last);
    const double* w = elp::MeanLongitude;
    for (int i = 0; i < count; ++i) {
        const double t = t0 + i * dt;
        const double lon = w[0] + t * (w[1] + t * (w[2] + t * (w[3] + t * w[4]))) + l[i] * ERFA_DAS2R;
        const double dlon =
            (w[1] + t * (2 * w[2] + t * (3 * w[3] + t * 4 * w[4])) + dl[i] * ERFA_DAS2R) / DaysPerCentury;
        const double lat = b[i] * ERFA_DAS2R, dlat = db[i] * ERFA_DAS2R / DaysPerCentury;
        const double dist = r[i] / KmPerAu, ddist = dr[i] / KmPerAu / DaysPerCentury;
        const double cl = std::cos(lon), sl = std::sin(lon), cb = std::cos(lat), sb = std::sin(lat);
        const double p[3] = {dist * cb * cl, dist * cb * sl, dist * sb};
        const double v[3] = {ddist * cb * cl - dist * sb * dlat * cl - dist * cb * sl * dlon,
                             ddist * cb * sl - dist * sb * dlat * sl + dist * cb * cl * dlon,
                             ddist * sb + dist * cb * dlat};
        // The turn moves 0.5" a year: linear over a block of 32 days.
        const double f = count == 1 ? 0.0 : static_cast<double>(i) / (count - 1);
        for (int k = 0; k < 3; ++k) {
            double pk = 0, vk = 0;
            for (int j = 0; j < 3; ++j) {
                const double m = first[k][j] + f * (last[k][j] - first[k][j]);
                pk += m * p[j];
                vk += m * v[j];
            }
            out[i].p[k] = pk;
            out[i].v[k] = vk;
        }
    }
}

StateVector MoonGeocentric(double tt1, double tt2)
{
    StateVector s;
    MoonGeocentricBlock(tt1, tt2, 0.0, 1, &s);
    return s;
}

}  // namespace pe
