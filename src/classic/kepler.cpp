#include <cmath>

#include "numeric/sincos.hpp"

#include "classic/ephemeris.hpp"

namespace pe {

namespace {

constexpr long double Tolerance = 0.0000001L;  // radians
constexpr Int16 LastApproximation = 99;

}  // namespace

KeplerIteration SolveKeplerIteration(const Real48& M, const Real48& e)
{
    // Only the latest two approximations are ever read again.
    Int16 n = 1;
    Real48 current = Radians(M);
    Real48 change;
    do {
        // The mean anomaly is converted afresh on every step and added last.
        const Real48 next = e * Sin(current) + Radians(M);
        change = fabsl(next - current);
        current = next;
        ++n;
    } while (change > Tolerance && n != LastApproximation);
    return {current, n};
}

Real48 SolveKepler(const Real48& M, const Real48& e) { return SolveKeplerIteration(M, e).anomaly; }

}  // namespace pe
