// Bracketing and refining the roots of a function of time.
#include "search/crossings.hpp"

#include <cmath>

namespace pe {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Zero counts as non-negative, so a root exactly on a sample is found once: -1 to 0 changes sign,
// 0 to 1 does not.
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
    // A bracket can reach outside the span. Keeping t0 and dropping t1 gives a root on a shared
    // border to just one of two adjoining spans.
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
        // The zero of the straight line through both ends: with flo = -1 and fhi = 3, m lies a
        // quarter of the way from lo.
        double m = lo + (hi - lo) * (flo / (flo - fhi));
        const double width = hi - lo;
        // Rounding can put m on an end, where the bracket would not shrink.
        if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
        const double fm = f(m);
        if (Negative(fm) == upward) {
            lo = m;
            flo = fm;
            // The same end has moved twice running, so the other end's value is halved to draw the
            // next m towards it.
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
    // f(hi) keeps the sign of fb, so the result lies on the far side of the crossing, not before
    // it.
    return hi;
}

Crossings FindCrossings(const TimeFunction& f, double t0, double t1)
{
    Crossings out;
    out.nonNegativeAtStart = !Negative(f(t0));
    // The grid lies on whole multiples of the step: a span from 2.3 to 4.1 steps is sampled at 2,
    // 3, 4 and 5.
    const double first = std::floor(t0 / SearchStepDays);
    const double last = std::ceil(t1 / SearchStepDays);
    const TimeFunction slope = [&f](double t) { return Slope(f, t); };
    double a = first * SearchStepDays;
    double fa = f(a);
    double sa = slope(a);
    for (double j = first + 1; j <= last; ++j) {
        const double b = j * SearchStepDays;
        const double fb = f(b);
        const double sb = slope(b);
        const bool extreme = Negative(sa) != Negative(sb);
        if (!extreme || Negative(fa) != Negative(fb)) {
            Bracket(f, a, fa, b, fb, t0, t1, out);
        } else if (std::abs(fa) <= 2 * std::abs(sa) * SearchStepDays &&
                   std::abs(fb) <= 2 * std::abs(sb) * SearchStepDays) {
            // Equal signs with a turning slope can hide two roots around an extreme. With -1 at
            // both ends and slopes of 4 and -4 per step, 1 is within the limit of 8, so the
            // extreme is located and each half tried; with -10 the interval is skipped.
            const double e = RefineRoot(slope, a, b, sa, sb);
            const double fe = f(e);
            Bracket(f, a, fa, e, fe, t0, t1, out);
            Bracket(f, e, fe, b, fb, t0, t1, out);
        }
        a = b;
        fa = fb;
        sa = sb;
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
        // A rise from -0.2 to 0.1 brackets a transit. A wrap from Pi to -Pi fails the sign tests,
        // and a jump from -3 to 3 fails the limit of Pi.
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
