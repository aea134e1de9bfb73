// Places from a coarse grid of ephemeris values.
#include "accurate/place_cache.hpp"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "accurate/crossings.hpp"
#include "accurate/delta_t.hpp"
#include "accurate/moon_series.hpp"
#include "accurate/vsop87.hpp"

namespace pe {

// Gives a body's place on the true equator of date, with the sidereal time, by interpolating
// between ephemeris values at fixed steps. PlaceAt first renews the node generation, then takes a
// stored sample or calls InterpolatedAt, which fits a polynomial through four BodyNode values and
// rotates the result by EquatorAt. BodyNode in turn draws on EarthAt and HeliocentricAt, which
// interpolate coarser sources of their own. Nodes live in tables of a NodeStore that caches may
// share, while the last fitted steps belong to one cache. DirectPlaceAt works out the same place
// without nodes.
static_assert(MoonBlockMax == Vsop87BlockMax, "the planets and the Moon share the blocks' layout");

namespace {

constexpr double J2000 = 2451545.0;

// Cubic Hermite interpolation at fraction s of a step of length h.
Vector3 Hermite(const StateVector& a, const StateVector& b, double s, double h)
{
    const double s2 = s * s, s3 = s2 * s;
    // The weights make the curve meet both ends: s = 0 gives a.p and s = 1 gives b.p. Rates are
    // per day, hence the factor h. Midway the result is the mean of the positions plus h / 8 times
    // (a.v - b.v).
    const double h00 = 2 * s3 - 3 * s2 + 1, h10 = (s3 - 2 * s2 + s) * h;
    const double h01 = -2 * s3 + 3 * s2, h11 = (s3 - s2) * h;
    Vector3 r;
    for (int i = 0; i < 3; ++i) r[i] = h00 * a.p[i] + h10 * a.v[i] + h01 * b.p[i] + h11 * b.v[i];
    return r;
}

// The derivative of Hermite by time. As s grows by 1 / h per day, the position weights are divided
// by h and the velocity weights lose their h; the ends return a.v and b.v exactly.
Vector3 HermiteRate(const StateVector& a, const StateVector& b, double s, double h)
{
    const double s2 = s * s;
    const double d00 = (6 * s2 - 6 * s) / h, d10 = 3 * s2 - 4 * s + 1;
    const double d01 = (-6 * s2 + 6 * s) / h, d11 = 3 * s2 - 2 * s;
    Vector3 r;
    for (int i = 0; i < 3; ++i) r[i] = d00 * a.p[i] + d10 * a.v[i] + d01 * b.p[i] + d11 * b.v[i];
    return r;
}

// A node of a table, or computed here when the table has none to give.
template <class Table, class Make>
auto Node(Table& table, std::int64_t k, NodeGeneration& g, Make make)
{
    // Get may return null, and then the node is computed for this call and not stored, so a caller
    // gets a value either way. It is returned by copy, so no pointer into the table outlives the
    // call.
    const auto* node = table.Get(k, g.bytes, g.waits, make);
    return node != nullptr ? *node : make();
}

Vector3 Rotate(const std::array<Vector3, 3>& m, const Vector3& p)
{
    Vector3 r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
    return r;
}

// The Hermite polynomial of degree 7 through four equally spaced nodes
// 0, 1, 2, 3 (in steps of h days) with their values p and rates v (per day),
// in Newton's form: the divided differences on the doubled nodes, where a
// difference of a node with itself is the node's rate.
void HermiteOfFour(const double (&p)[4], const double (&v)[4], double h, double (&c)[8])
{
    constexpr int N = 8;
    double z[N];
    // Each node is entered twice, giving z = 0, 0, 1, 1, 2, 2, 3, 3, so that its value and its
    // rate both take part: eight conditions for eight coefficients.
    for (int n = 0; n < 4; ++n) {
        z[2 * n] = z[2 * n + 1] = n;
        c[2 * n] = c[2 * n + 1] = p[n];
    }
    // First differences: the rates (per step) on the doubled nodes, chords between them.
    for (int i = N - 1; i >= 1; --i)
        c[i] = (z[i] == z[i - 1]) ? v[i / 2] * h : (c[i] - c[i - 1]) / (z[i] - z[i - 1]);
    // The inner loop runs downward because c[i - 1] must still hold the difference of the previous
    // order. From order 2 on the divisor is at least 1, as only two neighbours share a node.
    for (int order = 2; order < N; ++order)
        for (int i = N - 1; i >= order; --i) c[i] = (c[i] - c[i - 1]) / (z[i] - z[i - order]);
}

// Its value at x steps (Horner's rule on the nodes 0, 0, 1, 1, 2, 2, 3, 3).
double HermiteValueAt(const double (&c)[8], double x)
{
    // At x = 1 the factors for i = 3 and i = 2 vanish, leaving c[2] + c[1] + c[0], which is the
    // value at node 1.
    double f = c[7];
    for (int i = 6; i >= 0; --i) f = f * (x - static_cast<double>(i / 2)) + c[i];
    return f;
}

// Its rate per day at x steps.
double HermiteRateAt(const double (&c)[8], double x, double h)
{
    double f = c[7], d = 0;
    for (int i = 6; i >= 0; --i) {
        // The derivative step needs f from before its own update, so these two lines must keep
        // their order.
        d = d * (x - static_cast<double>(i / 2)) + f;
        f = f * (x - static_cast<double>(i / 2)) + c[i];
    }
    // The polynomial runs in steps, so its slope is per step until divided by the days in one.
    return d / h;
}

}  // namespace

// Without a store the cache makes a private one. The samples are asked for by delta T because they
// are keyed by UT, whereas the other nodes are keyed by TT and do not depend on it. The
// initialisers of nodes_ and samples_ read store_ and fixedDeltaTSeconds_, so those two must be
// declared before them in the class.
PlaceCache::PlaceCache(std::optional<double> fixedDeltaTSeconds, std::shared_ptr<NodeStore> store)
    : fixedDeltaTSeconds_(fixedDeltaTSeconds),
      store_(store ? std::move(store) : std::make_shared<NodeStore>()),
      nodes_(store_->Current()),
      samples_(store_->SamplesFor(fixedDeltaTSeconds_))
{
}

void PlaceCache::Renew()
{
    // Changing the generation leaves the last fitted steps valid, since they hold copied numbers
    // and not pointers into its tables.
    if (store_->Full(*nodes_)) nodes_ = store_->Current();
}

double PlaceCache::StepOf(Body body)
{
    if (body == Body::Sun) return SunStepDays;
    if (body == Body::Moon) return MoonStepDays;
    return PlanetStepDays;
}

double PlaceCache::DeltaTDays(double utDays) const
{
    // A fixed value, zero included, replaces the model for every date: 69.184 s gives about
    // 0.00080074 days.
    if (fixedDeltaTSeconds_) return *fixedDeltaTSeconds_ / 86400.0;
    return DeltaTSeconds(DecimalYearOfJulianDay(J2000 + utDays)) / 86400.0;
}

EarthState PlaceCache::EarthNode(std::int64_t k)
{
    return Node(nodes_->earth, k, *nodes_,
                [k] { return pe::EarthAt(J2000, static_cast<double>(k) * EarthStepDays); });
}

EquatorOfDate PlaceCache::EquatorNode(std::int64_t k)
{
    return Node(nodes_->equator, k, *nodes_,
                [k] { return EquatorOfDateAbridged(J2000, static_cast<double>(k) * EquatorStepDays); });
}

// Takes nodes k - 1 to k + 2 around the instant, so it lies in the middle interval, at 1 + s steps
// from the first node. floor rather than a cast keeps s in 0 to 1 before the epoch too.
EarthState PlaceCache::EarthAt(double tt)
{
    const double q = tt / EarthStepDays;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    const double s = q - static_cast<double>(k);
    EarthState nodes[4];
    for (int n = 0; n < 4; ++n) nodes[n] = EarthNode(k - 1 + n);
    EarthState e;
    for (int i = 0; i < 3; ++i) {
        double p[4], v[4], c[8];
        for (int n = 0; n < 4; ++n) {
            p[n] = nodes[n].heliocentric.p[i];
            v[n] = nodes[n].heliocentric.v[i];
        }
        HermiteOfFour(p, v, EarthStepDays, c);
        e.heliocentric.p[i] = HermiteValueAt(c, 1 + s);
        e.heliocentric.v[i] = HermiteRateAt(c, 1 + s, EarthStepDays);
    }
    // The barycentric velocity is interpolated from values alone, with cubic Lagrange weights.
    // They sum to 1; s = 0 gives 0, 1, 0, 0 and s = 0.5 gives -0.0625, 0.5625, 0.5625, -0.0625.
    const double w[4] = {-s * (s - 1) * (s - 2) / 6, (s + 1) * (s - 1) * (s - 2) / 2,
                         -(s + 1) * s * (s - 2) / 2, (s + 1) * s * (s - 1) / 6};
    for (int i = 0; i < 3; ++i) {
        e.barycentricVelocity[i] = 0;
        for (int n = 0; n < 4; ++n) e.barycentricVelocity[i] += w[n] * nodes[n].barycentricVelocity[i];
    }
    return e;
}

// Computing one node can ask for Earth and heliocentric nodes from inside the table's make call,
// so all of them must come from the same generation; nothing on this path may call Renew.
StateVector PlaceCache::BodyNode(Body body, std::int64_t k)
{
    auto& table = *nodes_->bodies[static_cast<std::size_t>(body)];
    return Node(table, k, *nodes_, [this, body, k] {
        const double tt = static_cast<double>(k) * StepOf(body);
        // The interpolated Earth: eraEpv00 stays at the Earth's own grid.
        // The Moon's geocentric place does without it.
        const EarthState earth = body == Body::Moon ? EarthState{} : EarthAt(tt);
        return ApparentGeocentric(body, J2000, tt, earth, [this](Body planet, double t1, double t2) {
            // The epoch is taken off the large part first, which keeps the digits of the small
            // part t2.
            return HeliocentricAt(planet, (t1 - J2000) + t2);
        });
    });
}

// The step of the series' grid, apart from StepOf, which spaces the apparent places. The planets'
// steps are indexed by Body less one, so the table must follow the enumeration.
double PlaceCache::SourceStepDays(Body body)
{
    return body == Body::Moon ? MoonStepDays : HeliocentricStepDays[static_cast<int>(body) - 1];
}

StateVector PlaceCache::HeliocentricNode(Body planet, std::int64_t k)
{
    const double h = SourceStepDays(planet);
    auto& table = *nodes_->series[static_cast<std::size_t>(planet)];
    // Division rounding down, where C++ alone would round toward zero. With n nodes in a block, k
    // = -1 gives block -1 and position n - 1, and k = -n gives block -1 and position 0.
    const std::int64_t block = k >= 0 ? k / Vsop87BlockMax : -((-k - 1) / Vsop87BlockMax) - 1;
    const auto make = [planet, h, block] {
        const double first = static_cast<double>(block * Vsop87BlockMax) * h;
        SeriesBlock b;
        // The Moon shares these tables but its vectors are geocentric; the other bodies' are
        // heliocentric, turned from ecliptic spherical to equatorial.
        if (planet == Body::Moon) {
            MoonGeocentricBlock(J2000, first, h, Vsop87BlockMax, b.data());
            return b;
        }
        EclipticSpherical s[Vsop87BlockMax];
        Vsop87SphericalBlock(Vsop87BodyOf(planet), J2000, first, h, Vsop87BlockMax, s);
        for (int i = 0; i < Vsop87BlockMax; ++i) b[i] = Vsop87Equatorial(s[i]);
        return b;
    };
    const auto at = static_cast<std::size_t>(k - block * Vsop87BlockMax);
    if (const SeriesBlock* nodes = table.Get(block, nodes_->bytes, nodes_->waits, make)) return (*nodes)[at];
    // With no block from the table a whole one is computed for a single node and then dropped, so
    // this path is right but dear.
    return make()[at];
}

// A cubic through the two nearest nodes, with the rate from the same curve so that position and
// velocity agree.
StateVector PlaceCache::HeliocentricAt(Body planet, double tt)
{
    const double h = SourceStepDays(planet);
    const double q = tt / h;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    const double s = q - static_cast<double>(k);
    const StateVector a = HeliocentricNode(planet, k);
    const StateVector b = HeliocentricNode(planet, k + 1);
    StateVector r;
    r.p = Hermite(a, b, s, h);
    r.v = HermiteRate(a, b, s, h);
    return r;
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
    // The four nodes are fetched again only when the instant leaves the interval, so nearby calls
    // skip the table. The filled flag is needed because k = 0 is a real interval.
    if (!step.filled || step.k != k) {
        for (int n = 0; n < 4; ++n) step.nodes[n] = EquatorNode(k - 1 + n);
        step.k = k;
        step.filled = true;
    }
    EquatorOfDate r;
    // The sums below add to these fields, so they must start at zero.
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
    // Only here, before any node is asked for: no call of this cache is
    // then inside the generation left.
    Renew();
    if (samples_) {
        // A sampling instant is the product the search forms, j * SearchStepDays.
        const double j = std::nearbyint(ut / SearchStepDays);
        // Exact equality is meant: a stored sample may answer only for its own instant. An instant
        // just beside the grid rounds to the same j but fails the test and is interpolated. A null
        // from the table also ends in the interpolation below.
        if (j * SearchStepDays == ut) {
            auto& table = *nodes_->samples[static_cast<std::size_t>(body)];
            if (const PlaceOfDate* p = table.Get(static_cast<std::int64_t>(j), nodes_->bytes, nodes_->waits,
                                                 [this, body, ut] { return InterpolatedAt(body, ut); }))
                return *p;
        }
    }
    return InterpolatedAt(body, ut);
}

PlaceOfDate PlaceCache::InterpolatedAt(Body body, double ut)
{
    const double tt = ut + DeltaTDays(ut);
    const double h = StepOf(body);
    const double q = tt / h;
    const auto k = static_cast<std::int64_t>(std::floor(q));
    BodyStep& step = lastBodyStep_[static_cast<std::size_t>(body)];
    // The fit is kept for each body, so calls that alternate between bodies do not undo each
    // other's work.
    if (!step.filled || step.k != k) {
        StateVector nodes[4];
        for (int n = 0; n < 4; ++n) nodes[n] = BodyNode(body, k - 1 + n);
        for (int i = 0; i < 3; ++i) {
            double p[4], v[4];
            for (int n = 0; n < 4; ++n) {
                p[n] = nodes[n].p[i];
                v[n] = nodes[n].v[i];
            }
            HermiteOfFour(p, v, h, step.c[i]);
        }
        step.k = k;
        step.filled = true;
    }
    // Always in the middle interval, from 1 up to 2: q = 10.25 uses nodes 9 to 12 and gives x =
    // 1.25.
    const double x = 1 + (q - static_cast<double>(k));
    const Vector3 gcrs{HermiteValueAt(step.c[0], x), HermiteValueAt(step.c[1], x), HermiteValueAt(step.c[2], x)};
    const EquatorOfDate eq = EquatorAt(tt);
    PlaceOfDate place;
    place.trueOfDate = Rotate(eq.rnpb, gcrs);
    // Rotation follows UT while the equator follows TT, so the two arguments must not be swapped.
    // The difference is not reduced and may fall slightly outside 0 to 2 pi.
    place.siderealTime = EarthRotationAngle(ut) - eq.equationOfOrigins;
    return place;
}

// Evaluates the Earth, the body and the equator at the instant itself, reading and filling no
// table, so it costs more but carries no interpolation error.
PlaceOfDate PlaceCache::DirectPlaceAt(Body body, double ut) const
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

EquatorOfDate EquatorOfDateAbridged(double tt1, double tt2)
{
    double gamb, phib, psib, epsa, dpsi, deps, r[3][3];
    eraPfw06(tt1, tt2, &gamb, &phib, &psib, &epsa);
    eraNut00b(tt1, tt2, &dpsi, &deps);
    // Nutation is added to the last two angles only, psib and epsa, before the matrix is formed,
    // so one matrix holds bias, precession and nutation.
    eraFw2m(gamb, phib, psib + dpsi, epsa + deps, r);
    return EquatorOfDateOfMatrix(r, tt1, tt2);
}

double EarthRotationAngle(double ut)
{
    constexpr double AtJ2000 = 0.7790572732640;              // turns at JD 2451545.0 UT1
    constexpr double BeyondOnePerDay = 0.00273781191135448;  // turns per UT1 day beyond one
    // Whole days add whole turns, so they are dropped before the sum to save digits. For ut = 1.5
    // the turns are 0.77905727 + 0.5 + 0.00410672 = 1.28316399, and the angle is 0.28316399 of a
    // turn, about 101.94 degrees.
    const double whole = std::floor(ut);
    const double turns = AtJ2000 + (ut - whole) + BeyondOnePerDay * ut;
    return ERFA_D2PI * (turns - std::floor(turns));
}

}  // namespace pe
