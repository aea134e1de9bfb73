// Reductions of stored hours into one day.
//
// Both rules are stepwise: add or subtract 24 one step at a time, every step
// stored as a Real48. That takes a step per day of the value (about 100 per
// century from 2000, and forever for a mistyped longitude of millions of hours,
// since from about 2^45 a step no longer changes a Real48). They are computed
// here in constant time with the stepwise result:
//
// A Real48 below 2^43 in magnitude has 40 significant bits, so its ulp is at
// most 8, and 24 is a multiple of 8. A step toward zero that does not cross
// into (0, 24) therefore gives a multiple of the same ulp that is no larger in
// magnitude: it is representable and nothing is rounded. The step from
// [24, 48) down into [0, 24) is exact for the same reason. fmodl is exact too.
// So from x >= 24 the steps down end exactly at fmodl(x, 24), and from x < 0
// the steps up reach r = fmodl(x, 24) in (-24, 0] exactly; only the last step
// up, r + 24, can round (a tiny negative r gives 24.0), and it is taken here
// in the same extended arithmetic and stored the same way. Beyond 2^43 the
// stepwise rule would need more than 2^38 steps; the same formula gives the
// exact reduction there and always terminates.

#include <cmath>

#include "classic/timing.hpp"

namespace pe {

namespace {

constexpr long double DayHours = 24.0L;

// Exact remainder of x by a day, with the sign of x: |result| < 24.
long double DayRemainder(long double x) { return fmodl(x, DayHours); }

}  // namespace

Real48 ReduceSiderealHours(Real48 x)
{
    const long double value = x;
    if (value >= DayHours) return Real48(DayRemainder(value));
    if (value >= 0) return x;
    const long double r = DayRemainder(value);
    if (r == 0) return Real48(0.0L);  // a whole number of days below 0 stops at 0
    return Real48(r + DayHours);      // may round up to 24.0, which then stays
}

Real48 ReduceElapsedHours(Real48 x)
{
    Real48 value = x;
    if (value < 0) {
        // Adding goes on until the value is above 0, so a whole number of days
        // below 0 passes 0 and stops at 24, and a sum that rounds up to 24.0
        // stays there; both are brought down to 0 below.
        value = DayRemainder(value) + DayHours;
    }
    if (value >= DayHours) return Real48(DayRemainder(value));
    return value;
}

}  // namespace pe
