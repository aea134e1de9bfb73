// The night's sky.
#include "accurate/night_search.hpp"

#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "accurate/crossings.hpp"
#include "accurate/magnitude.hpp"
#include "accurate/refraction.hpp"

namespace pe {

namespace {

// A planet within this of the Sun, and up only in the bright part of the
// night, is "too close to the Sun".
constexpr double NearTheSunDegrees = 25.0;

// The Sun's centre at sunset and sunrise, degrees: 34' of refraction and 16'
// of semi-diameter below the horizon. A --sun-altitude above it makes the
// dark sky begin before sunset and end after sunrise.
constexpr double SunsetCircleDegrees = -(34.0 + 16.0) / 60.0;

// How far before sunset and after sunrise such a window is looked for.
constexpr double BeyondTheNightDays = 0.25;

NightTime At(double ut)
{
    NightTime t;
    t.found = true;
    t.ut = ut;
    return t;
}

// The first (or last) event of a phenomenon in [from, to).
NightTime Event(AccurateMethod& m, Body body, Phenomenon e, double from, double to, bool last = false)
{
    // An empty or reversed span gives a NightTime that is not found.
    if (!(from < to)) return {};
    const SpanEvents found = m.Search(body, e, UtInstantOf(from), UtInstantOf(to));
    if (found.instants.empty()) return {};
    // Taking the front or back as first or last relies on Search listing its instants in time
    // order.
    return At(UtDaysOf(last ? found.instants.back() : found.instants.front()));
}

// Degrees, apparent: the geometric altitude plus the standard refraction.
double ApparentAltitude(AccurateMethod& m, Body body, double t)
{
    const double h = m.PlaceAt(body, t).altitude * ERFA_DR2D;
    return h + RefractionAtApparent(h, 1.0);
}

double SunAltitude(AccurateMethod& m, double t) { return m.PlaceAt(Body::Sun, t).altitude * ERFA_DR2D; }

std::string PhaseName(double k, bool waxing)
{
    if (k < 0.03) return "new moon";
    if (k > 0.97) return "full moon";
    // The quarter is tested before crescent and gibbous, so a waxing 0.52 is "first quarter" and a
    // waxing 0.60 "waxing gibbous". New and full moon ignore the direction.
    if (std::fabs(k - 0.5) < 0.04) return waxing ? "first quarter" : "last quarter";
    return std::string(waxing ? "waxing " : "waning ") + (k < 0.5 ? "crescent" : "gibbous");
}

void Measure(AccurateMethod& m, PlanetNight& p, double t)
{
    const PlaceOfDate planet = m.GeocentricAt(p.planet, t);
    const PlaceOfDate sun = m.GeocentricAt(Body::Sun, t);
    const PlanetLight light = PlanetLightOf(planet.trueOfDate, sun.trueOfDate);
    const double tilt = p.planet == Body::Saturn ? SaturnRingTilt(planet.trueOfDate) : 0;
    p.elongation = light.elongation;
    p.magnitude = VisualMagnitude(p.planet, light, tilt);
}

// The planet's night: its events within [night.start, night.end], and its
// window searched over [from, to] (the night, or wider where --sun-altitude
// lies above the sunset circle).
PlanetNight PlanetOf(AccurateMethod& m, Body planet, const NightSky& night, double from, double to,
                     double minAltitude, double sunAltitude)
{
    PlanetNight p;
    p.planet = planet;
    if (night.start.found && night.end.found) {
        p.rise = Event(m, planet, Phenomenon::Rise, night.start.ut, night.end.ut);
        p.transit = Event(m, planet, Phenomenon::Transit, night.start.ut, night.end.ut);
        p.set = Event(m, planet, Phenomenon::Set, night.start.ut, night.end.ut);
        p.upAtStart = ApparentAltitude(m, planet, night.start.ut) > 0;
        p.upAtEnd = ApparentAltitude(m, planet, night.end.ut) > 0;
    }
    Measure(m, p, 0.5 * (from + to));

    // The window: where min(altitude - minAltitude, sunAltitude - Sun's) >= 0,
    // every stretch of it.
    const TimeFunction dark = [&m, planet, minAltitude, sunAltitude](double t) {
        return std::min(ApparentAltitude(m, planet, t) - minAltitude, sunAltitude - SunAltitude(m, t));
    };
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / NightStepDays)));
    const double step = (to - from) / steps;
    double a = from, fa = dark(a);
    double highest = ApparentAltitude(m, planet, a);
    bool sunLowEnough = SunAltitude(m, a) < sunAltitude;
    bool open = fa >= 0;
    NightTime opened = open ? At(from) : NightTime{};
    for (int i = 1; i <= steps; ++i) {
        const double b = i == steps ? to : from + i * step;
        const double fb = dark(b);
        highest = std::max(highest, ApparentAltitude(m, planet, b));
        sunLowEnough = sunLowEnough || SunAltitude(m, b) < sunAltitude;
        if (!open && fb >= 0) {
            opened = At(RefineRoot(dark, a, b, fa, fb));
            open = true;
        } else if (open && fb < 0) {
            p.stretches.push_back({opened, At(RefineRoot(dark, a, b, fa, fb))});
            open = false;
        }
        a = b;
        fa = fb;
    }
    if (open) p.stretches.push_back({opened, At(to)});

    if (!p.stretches.empty()) {
        const auto longest = std::max_element(p.stretches.begin(), p.stretches.end(), [](const NightStretch& x, const NightStretch& y) {
            return x.end.ut - x.start.ut < y.end.ut - y.start.ut;
        });
        p.windowStart = longest->start;
        p.windowEnd = longest->end;
        // The highest moment over every stretch: a transit within one, or an end.
        double best = p.windowStart.ut, bestAltitude = ApparentAltitude(m, planet, best);
        for (const NightStretch& w : p.stretches)
            for (double t : {w.start.ut, w.end.ut, p.transit.found ? p.transit.ut : w.start.ut}) {
                if (t < w.start.ut || t > w.end.ut) continue;
                const double h = ApparentAltitude(m, planet, t);
                if (h > bestAltitude) {
                    best = t;
                    bestAltitude = h;
                }
            }
        p.best = At(best);
        p.bestAltitude = bestAltitude;
        Measure(m, p, best);
        return p;
    }
    if (!sunLowEnough) {
        p.reason = NoWindow::NoDarkNight;
    } else if (highest < 0) {
        // Up at all in the day around the night?
        bool ever = false;
        for (double t = to; t < from + 1 && !ever; t += 30 * NightStepDays / 5) ever = ApparentAltitude(m, planet, t) >= 0;
        p.reason = ever ? NoWindow::DaytimeOnly : NoWindow::NeverUp;
    } else {
        p.reason = p.elongation < NearTheSunDegrees ? NoWindow::NearTheSun : NoWindow::TooLow;
    }
    return p;
}

}  // namespace

NightSky SearchNight(AccurateMethod& m, double noon, double minAltitude, double sunAltitude)
{
    NightSky n;
    n.minAltitude = minAltitude;
    n.sunAltitude = sunAltitude;
    const SpanEvents sets = m.Search(Body::Sun, Phenomenon::Set, UtInstantOf(noon), UtInstantOf(noon + 1));
    if (!sets.instants.empty()) {
        n.sunset = At(UtDaysOf(sets.instants.front()));
        n.start = n.sunset;
    } else if (sets.quiet == DayState::Down) {
        n.polarNight = true;
        n.start = At(noon);
    } else {
        n.polarDay = true;
    }
    if (!n.polarDay) {
        // Near the end of the polar night the Sun rises about noon.
        n.sunrise = Event(m, Body::Sun, Phenomenon::Rise, n.start.ut, noon + 1.5);
        n.end = n.sunrise.found ? n.sunrise : At(noon + 1);
    }
    const double from = n.start.ut, to = n.polarDay ? noon + 1 : n.end.ut;
    const double span0 = n.polarDay ? noon : from;
    n.civilDusk = Event(m, Body::Sun, Phenomenon::CivilDusk, span0, to);
    n.nauticalDusk = Event(m, Body::Sun, Phenomenon::NauticalDusk, span0, to);
    n.astronomicalDusk = Event(m, Body::Sun, Phenomenon::Dusk, span0, to);
    n.astronomicalDawn = Event(m, Body::Sun, Phenomenon::Dawn, span0, to, true);
    n.nauticalDawn = Event(m, Body::Sun, Phenomenon::NauticalDawn, span0, to, true);
    n.civilDawn = Event(m, Body::Sun, Phenomenon::CivilDawn, span0, to, true);
    n.moonRise = Event(m, Body::Moon, Phenomenon::Rise, span0, to);
    n.moonSet = Event(m, Body::Moon, Phenomenon::Set, span0, to);
    const MoonLight light = m.MoonLightAt(0.5 * (span0 + to));
    n.moonIlluminated = light.illuminated;
    n.moonWaxing = light.waxing;
    n.moonPhase = PhaseName(light.illuminated, light.waxing);

    // Where the windows are looked for: the night, or, for a --sun-altitude
    // above the sunset circle, from noon until after sunrise (the Sun's
    // centre is below it for a while before sunset, and under the midnight
    // sun it may be for a while about midnight).
    const bool aboveSunset = sunAltitude > SunsetCircleDegrees;
    const double windowFrom = aboveSunset ? std::max(noon, from - BeyondTheNightDays) : from;
    const double windowTo = aboveSunset ? std::min(noon + 1.5, to + BeyondTheNightDays) : to;
    std::vector<PlanetNight> seen, unseen;
    for (int i = 1; i <= 7; ++i) {
        const Body planet = static_cast<Body>(i);
        if (n.polarDay && !aboveSunset) {
            PlanetNight p;
            p.planet = planet;
            Measure(m, p, noon + 0.5);
            p.reason = NoWindow::NoDarkNight;
            unseen.push_back(p);
            continue;
        }
        PlanetNight p = PlanetOf(m, planet, n, windowFrom, windowTo, minAltitude, sunAltitude);
        (p.reason == NoWindow::None ? seen : unseen).push_back(p);
    }
    std::stable_sort(seen.begin(), seen.end(),
                     [](const PlanetNight& a, const PlanetNight& b) { return a.windowStart.ut < b.windowStart.ut; });
    n.planets = seen;
    n.planets.insert(n.planets.end(), unseen.begin(), unseen.end());

    // The curves of the chart: every two minutes through the night.
    if (!n.polarDay) {
        const int samples = std::max(2, static_cast<int>(std::ceil((n.end.ut - n.start.ut) / (2.0 / 1440))) + 1);
        const double step = (n.end.ut - n.start.ut) / (samples - 1);
        n.curves.push_back({Body::Moon, {}});
        for (const PlanetNight& p : n.planets) n.curves.push_back({p.planet, {}});
        for (int i = 0; i < samples; ++i) {
            const double t = i == samples - 1 ? n.end.ut : n.start.ut + i * step;
            n.sampleTimes.push_back(t);
            n.sunAltitudes.push_back(SunAltitude(m, t));
            for (auto& curve : n.curves) curve.second.push_back(ApparentAltitude(m, curve.first, t));
        }
    }
    return n;
}

}  // namespace pe
