// The zeros of a function of time on a grid.
#include "accurate/time_search.hpp"

#include <cmath>

#include <erfam.h>

namespace pe {

namespace {

// Zero counts as not negative, so a zero exactly on a grid point is found once: values -1, 0, 1
// change sign only in the first step.
bool Negative(double v) { return v < 0; }

}  // namespace

double AngleDifference(double a, double b)
{
    // fmod leaves the difference within one turn of zero, so a single correction is enough: 0.1 -
    // 6.2 = -6.1 becomes 0.183. Exactly -pi goes to +pi.
    double d = std::fmod(a - b, ERFA_D2PI);
    if (d > ERFA_DPI) d -= ERFA_D2PI;
    if (d <= -ERFA_DPI) d += ERFA_D2PI;
    return d;
}

std::vector<TimeZero> FindZeros(const TimeFunction& f, double t0, double t1, double stepDays, bool angle)
{
    std::vector<TimeZero> out;
    if (!(t0 < t1) || !(stepDays > 0)) return out;
    // The grid starts at or before t0 and its last step may pass t1, so a refined root can lie
    // outside the span and is tested again below.
    auto k = static_cast<long long>(std::floor(t0 / stepDays));
    double a = static_cast<double>(k) * stepDays;
    double fa = f(a);
    while (a < t1) {
        ++k;
        const double b = static_cast<double>(k) * stepDays;
        const double fb = f(b);
        const bool wrap = angle && std::abs(fb - fa) > ERFA_DPI;
        if (Negative(fa) != Negative(fb) && !wrap) {
            const double r = RefineRoot(f, a, b, fa, fb);
            if (r >= t0 && r < t1) out.push_back(TimeZero{r, Negative(fa)});
        }
        a = b;
        fa = fb;
    }
    return out;
}

double PolishZero(const TimeFunction& exact, double t, double halfWidth)
{
    const double a = t - halfWidth, b = t + halfWidth;
    const double fa = exact(a), fb = exact(b);
    if (Negative(fa) == Negative(fb)) return t;
    return RefineRoot(exact, a, b, fa, fb);
}

}  // namespace pe
