// Bracketing and refining the roots of a function of time.
#include "accurate/crossings.hpp"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

constexpr double Pi = 3.14159265358979323846;

bool Negative(double v) { return v < 0; }

// The slope, per day.
double Slope(const TimeFunction& f, double t)
{
    return (f(t + SlopeStepDays) - f(t - SlopeStepDays)) / (2 * SlopeStepDays);
}

void Bracket(const TimeFunction& f, double a, double fa, double b, double fb, double t0, double t1,
             Crossings& out)
{
    if (Negative(fa) == Negative(fb)) return;
    const double r = RefineRoot(f, a, b, fa, fb);
    if (r < t0 || r >= t1) return;
    (Negative(fa) ? out.upward : out.downward).push_back(r);
}

}  // namespace

double RefineRoot(const TimeFunction& f, double a, double b, double fa, double fb)
{
    // Keep f(lo) on the side of fa and f(hi) on the side of fb.
    const bool upward = Negative(fa);
    double lo = a, hi = b, flo = fa, fhi = fb;
    int side = 0;
    while (hi - lo > RootToleranceDays) {
        double m = lo + (hi - lo) * (flo / (flo - fhi));
        const double width = hi - lo;
        if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
        const double fm = f(m);
        if (Negative(fm) == upward) {
            lo = m;
            flo = fm;
            if (side == -1) fhi *= 0.5;
            side = -1;
        } else {
            hi = m;
            fhi = fm;
            if (side == 1) flo *= 0.5;
            side = 1;
        }
        // False position can creep from one side: bisect when it does.
        if (hi - lo > 0.5 * width) {
            const double mid = 0.5 * (lo + hi);
            const double fmid = f(mid);
            if (Negative(fmid) == upward) {
                lo = mid;
                flo = fmid;
            } else {
                hi = mid;
                fhi = fmid;
            }
            side = 0;
        }
    }
    return hi;
}

Crossings FindCrossings(const TimeFunction& f, double t0, double t1)
{
    Crossings out;
    out.nonNegativeAtStart = !Negative(f(t0));
    const double first = std::floor(t0 / SearchStepDays) - 1;
    const double last = std::ceil(t1 / SearchStepDays) + 1;
    const auto at = [first](std::size_t i) { return (first + static_cast<double>(i)) * SearchStepDays; };
    std::vector<double> v;
    for (double j = first; j <= last; ++j) v.push_back(f(j * SearchStepDays));
    const std::size_t n = v.size();

    // The extremes that could hide a grazing pair: where the samples turn, the
    // extreme lies between the turning sample's neighbours (each is at least
    // 10 hours from the next, so one turn of the samples is one extreme).
    // It is refined unless the three samples share their sign and the middle
    // one is farther from zero than twice the samples' spread: near an extreme
    // f changes less over a step than over the step before.
    const TimeFunction slope = [&f](double t) { return Slope(f, t); };
    std::vector<double> extremes;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (Negative(v[i] - v[i - 1]) == Negative(v[i + 1] - v[i])) continue;
        const bool oneSign = Negative(v[i - 1]) == Negative(v[i]) && Negative(v[i]) == Negative(v[i + 1]);
        const double spread = std::max(std::abs(v[i - 1] - v[i]), std::abs(v[i + 1] - v[i]));
        if (oneSign && std::abs(v[i]) > 2 * spread) continue;
        const double sa = slope(at(i - 1)), sb = slope(at(i + 1));
        if (Negative(sa) == Negative(sb)) continue;  // not an extreme after all
        extremes.push_back(RefineRoot(slope, at(i - 1), at(i + 1), sa, sb));
    }

    // Grid steps from the one holding t0 to the one holding t1, each split at
    // the extremes within it.
    std::size_t x = 0;
    for (std::size_t i = 1; i + 2 < n; ++i) {
        double a = at(i), fa = v[i];
        const double b = at(i + 1);
        while (x < extremes.size() && extremes[x] <= a) ++x;
        while (x < extremes.size() && extremes[x] < b) {
            const double e = extremes[x++];
            const double fe = f(e);
            Bracket(f, a, fa, e, fe, t0, t1, out);
            a = e;
            fa = fe;
        }
        Bracket(f, a, fa, b, v[i + 1], t0, t1, out);
    }
    return out;
}

std::vector<double> FindUpperTransits(const TimeFunction& hourAngle, double t0, double t1)
{
    std::vector<double> out;
    const double first = std::floor(t0 / SearchStepDays);
    const double last = std::ceil(t1 / SearchStepDays);
    double a = first * SearchStepDays;
    double ha = hourAngle(a);
    for (double j = first + 1; j <= last; ++j) {
        const double b = j * SearchStepDays;
        const double hb = hourAngle(b);
        if (Negative(ha) && !Negative(hb) && hb - ha < Pi) {
            const double r = RefineRoot(hourAngle, a, b, ha, hb);
            if (r >= t0 && r < t1) out.push_back(r);
        }
        a = b;
        ha = hb;
    }
    return out;
}

}  // namespace pe
