// The sine and cosine of the program: an exact reduction by pi/2 and
// polynomial kernels in the 64-bit mantissa of long double.
#pragma once

namespace pe {

// The largest magnitude reduced here; beyond it (and for infinities and NaN)
// the C library's sinl and cosl are called. Every argument of the method stays
// far below it (the largest, from the sidereal time's slow terms, is about
// 13,400 radians in year 32767).
inline constexpr long double OwnTrigLimit = 8388608.0L;  // 2^23

struct SineCosine {
    long double sine;
    long double cosine;
};

// Sin, Cos, SinCos
//
// The sine and cosine of an angle in extended precision.
//
// Given:
//   x      angle, radians
// Returned:
//   sin x, cos x (SinCos both, from one reduction)
//
// Notes:
//  1. For |x| < OwnTrigLimit, x is reduced to r = x - n pi/2 with |r| <=
//     pi/4 + 2^-28, carried as a pair r + c; the reduction is exact to far
//     below an ulp of r (see sincos.cpp for the proof). The kernels are
//     polynomials in r^2 (near-best on the interval), corrected to first
//     order for c. The error is below one unit in the last place of the
//     64-bit mantissa (tests/numeric/sincos_test.cpp reports the worst found
//     against 113-bit references).
//  2. Built with PE_LIBM_TRIG, the three are sinl and cosl of the C library,
//     for a whole-output comparison of both builds.
//  3. sin(-0) is -0; infinities and NaN give NaN, as the C library does.
long double Sin(long double x);
long double Cos(long double x);
SineCosine SinCos(long double x);

}  // namespace pe
