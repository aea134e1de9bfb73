// Bracketing and refining the roots of a function of time.
#include "accurate/crossings.hpp"

#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace pe {

namespace {


bool Negative(double v) { return v < 0; }

// The slope, per day.
double Slope(const TimeFunction& f, double t)
{
    return (f(t + SlopeStepDays) - f(t - SlopeStepDays)) / (2 * SlopeStepDays);
}

void Keep(double a, double fa, double b, double fb, double t0, double t1, CrossingBrackets& out)
{
    if (Negative(fa) == Negative(fb)) return;
    if (b < t0 || a >= t1) return;  // its root, in (a, b], lies outside the span
    (Negative(fa) ? out.upward : out.downward).push_back(Bracket{a, fa, b, fb});
}

}  // namespace

double RefineRoot(const TimeFunction& f, double a, double b, double fa, double fb)
{
    // Keep f(lo) on the side of fa and f(hi) on the side of fb.
    const bool upward = Negative(fa);
    double lo = a, hi = b, flo = fa, fhi = fb;
    int side = 0;             // which end moved last: -1 lo, +1 hi
    double previous = NAN;    // the last trial instant
    double halfWidth = 0.5 * (hi - lo);
    int slowSteps = 0;        // trials since the bracket last halved
    while (hi - lo > RootToleranceDays) {
        // False position; an end kept twice in a row has its value scaled
        // down (below), so the estimates close in from both sides.
        double m = lo + (hi - lo) * (flo / (flo - fhi));
        // Once two estimates agree within half the tolerance the root is
        // known to far better than the tolerance: a trial half a tolerance
        // beyond the estimate, away from the one before, closes the bracket.
        if (std::abs(m - previous) < 0.5 * RootToleranceDays)
            m += m > previous ? 0.5 * RootToleranceDays : -0.5 * RootToleranceDays;
        // A trial on or beyond an end would not shrink the bracket.
        const double margin = 0.25 * RootToleranceDays;
        m = std::min(std::max(m, lo + margin), hi - margin);
        // A function far from linear can make false position creep from one
        // side; four trials that do not halve the bracket earn a bisection,
        // which a smooth function, closing in faster, never reaches.
        if (slowSteps == 4) {
            m = 0.5 * (lo + hi);
            slowSteps = 0;
            side = 0;
        }
        const double fm = f(m);
        previous = m;
        // The end kept a second time in a row has its value scaled by the
        // ratio the moving end shrank by (Anderson and Bjoerck), or halved
        // when that ratio says nothing (Illinois).
        if (Negative(fm) == upward) {
            if (side == -1) {
                const double g = 1 - fm / flo;
                fhi *= g > 0 ? g : 0.5;
            }
            lo = m;
            flo = fm;
            side = -1;
        } else {
            if (side == 1) {
                const double g = 1 - fm / fhi;
                flo *= g > 0 ? g : 0.5;
            }
            hi = m;
            fhi = fm;
            side = 1;
        }
        if (hi - lo <= halfWidth) {
            halfWidth = 0.5 * (hi - lo);
            slowSteps = 0;
        } else {
            ++slowSteps;
        }
    }
    return hi;
}

CrossingBrackets BracketCrossings(const TimeFunction& f, double t0, double t1)
{
    CrossingBrackets out;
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
            Keep(a, fa, e, fe, t0, t1, out);
            a = e;
            fa = fe;
        }
        Keep(a, fa, b, v[i + 1], t0, t1, out);
    }
    return out;
}

std::vector<double> RefineCrossings(const TimeFunction& f, const std::vector<Bracket>& brackets, double t0,
                                    double t1)
{
    std::vector<double> out;
    for (const Bracket& k : brackets) {
        const double r = RefineRoot(f, k.a, k.b, k.fa, k.fb);
        if (r >= t0 && r < t1) out.push_back(r);
    }
    return out;
}

bool AnyCrossing(const TimeFunction& f, const CrossingBrackets& brackets, double t0, double t1)
{
    for (const auto* list : {&brackets.upward, &brackets.downward})
        for (const Bracket& k : *list) {
            if (k.a >= t0 && k.b < t1) return true;  // its root is within the span
            const double r = RefineRoot(f, k.a, k.b, k.fa, k.fb);
            if (r >= t0 && r < t1) return true;
        }
    return false;
}

Crossings FindCrossings(const TimeFunction& f, double t0, double t1)
{
    const CrossingBrackets b = BracketCrossings(f, t0, t1);
    Crossings out;
    out.upward = RefineCrossings(f, b.upward, t0, t1);
    out.downward = RefineCrossings(f, b.downward, t0, t1);
    out.nonNegativeAtStart = b.nonNegativeAtStart;
    return out;
}

std::vector<double> FindUpperTransits(const TimeFunction& hourAngle, double t0, double t1)
{
    std::vector<double> out;
    const double first = std::floor(t0 / TransitStepDays);
    const double last = std::ceil(t1 / TransitStepDays);
    double a = first * TransitStepDays;
    double ha = hourAngle(a);
    for (double j = first + 1; j <= last; ++j) {
        const double b = j * TransitStepDays;
        const double hb = hourAngle(b);
        if (Negative(ha) && !Negative(hb) && hb - ha < ERFA_DPI) {
            const double r = RefineRoot(hourAngle, a, b, ha, hb);
            if (r >= t0 && r < t1) out.push_back(r);
        }
        a = b;
        ha = hb;
    }
    return out;
}

}  // namespace pe
