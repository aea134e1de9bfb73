// The seasons and the apsides.
#include "accurate/seasons_apsides.hpp"

#include <cmath>

#include <erfam.h>

#include "accurate/moon_series.hpp"
#include "accurate/sky_geometry.hpp"
#include "accurate/time_search.hpp"
#include "accurate/vsop87.hpp"

namespace pe {

namespace {

constexpr double J2000 = ERFA_DJ00;

// The rate of a distance, AU a day, from a state.
double DistanceRate(const StateVector& s)
{
    const double r = std::sqrt(s.p[0] * s.p[0] + s.p[1] * s.p[1] + s.p[2] * s.p[2]);
    return (s.p[0] * s.v[0] + s.p[1] * s.v[1] + s.p[2] * s.v[2]) / r;
}

double Length(const Vector3& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// The extrema of a distance given its state at a UT instant.
template <typename StateAt>
std::vector<ApsisEvent> Apsides(StateAt state, double t0, double t1, double stepDays)
{
    const auto rate = [&state](double t) { return DistanceRate(state(t)); };
    std::vector<ApsisEvent> out;
    for (const TimeZero& z : FindZeros(rate, t0, t1, stepDays)) {
        // The rate goes upward through a minimum of the distance.
        out.push_back(ApsisEvent{z.t, z.upward ? Apsis::Nearest : Apsis::Farthest, Length(state(z.t).p)});
    }
    return out;
}

// Grids for the planets' heliocentric distance, days: under half the
// interval between a perihelion and an aphelion, and short enough for the
// wobbles of note 1 of FindPlanetApsides.
constexpr double PlanetApsisStepDays[7] = {4.0, 10.0, 20.0, 20.0, 20.0, 20.0, 20.0};

}  // namespace

std::vector<Season> FindSeasons(PlaceCache& cache, double t0, double t1)
{
    const auto fourfold = [&cache](PlaceReading reading) {
        return [&cache, reading](double t) {
            return AngleDifference(4.0 * EclipticAt(cache, Body::Sun, t, reading).longitude, 0.0);
        };
    };
    std::vector<Season> out;
    for (const TimeZero& z : FindZeros(fourfold(PlaceReading::Interpolated), t0, t1, 5.0, true)) {
        if (!z.upward) continue;  // the half-way points between the quarters
        const double t = PolishZero(fourfold(PlaceReading::Direct), z.t, 0.01);
        const double longitude = EclipticAt(cache, Body::Sun, t, PlaceReading::Direct).longitude;
        int quarter = static_cast<int>(std::lround(longitude / (ERFA_DPI / 2)));
        quarter = ((quarter % 4) + 4) % 4;
        if (t >= t0 && t < t1) out.push_back(Season{t, quarter});
    }
    return out;
}

std::vector<ApsisEvent> FindEarthApsides(PlaceCache& cache, double t0, double t1)
{
    const auto state = [&cache](double t) {
        return EarthAt(J2000, t + cache.DeltaTDays(t)).heliocentric;
    };
    return Apsides(state, t0, t1, 5.0);
}

std::vector<ApsisEvent> FindMoonApsides(PlaceCache& cache, double t0, double t1)
{
    const auto state = [&cache](double t) { return MoonGeocentric(J2000, t + cache.DeltaTDays(t)); };
    return Apsides(state, t0, t1, 1.0);
}

std::vector<ApsisEvent> FindPlanetApsides(PlaceCache& cache, Body planet, double t0, double t1)
{
    const Vsop87Body theory = Vsop87BodyOf(planet);
    const auto state = [&cache, theory](double t) {
        const EclipticSpherical s = Vsop87Spherical(theory, J2000, t + cache.DeltaTDays(t));
        // Only the distance and its rate are read: put them on one axis.
        StateVector v;
        v.p = {s.r, 0, 0};
        v.v = {s.dr, 0, 0};
        return v;
    };
    const double step = PlanetApsisStepDays[static_cast<int>(planet) - static_cast<int>(Body::Mercury)];
    return Apsides(state, t0, t1, step);
}

}  // namespace pe
