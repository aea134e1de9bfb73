// The search for the instants at which a smooth function of time crosses
// zero: the horizon crossings (altitude minus the circle's altitude) and the
// upper transits (the hour angle through zero).
#pragma once

#include <functional>
#include <vector>

namespace pe {

// The step of the search grid, days: two hours. The altitude of any body,
// the Moon included, has its extremes about 12 hours apart, and its hour
// angle moves 28 to 30 degrees in two hours.
inline constexpr double SearchStepDays = 1.0 / 12.0;

// Roots are refined until their bracket is this narrow: 1e-8 day, under a
// millisecond.
inline constexpr double RootToleranceDays = 1e-8;

// Half the interval of the numerical derivative that finds the extremes.
inline constexpr double SlopeStepDays = 1e-4;

using TimeFunction = std::function<double(double)>;

// RefineRoot
//
// Given:
//   f        continuous on [a, b]
//   a, b     a < b
//   fa, fb   f(a), f(b), of opposite signs in the sense fa < 0 <= fb or
//            fa >= 0 > fb
// Returned:
//   an instant r in (a, b] within RootToleranceDays of the root
//
// Notes:
//  1. False position with the Illinois modification, bisecting whenever the
//     bracket shrinks too little; the same bracket always gives the same r.
double RefineRoot(const TimeFunction& f, double a, double b, double fa, double fb);

// The crossings of zero of f in a span.
struct Crossings {
    std::vector<double> upward;    // f goes from negative to zero or positive
    std::vector<double> downward;  // f goes from zero or positive to negative
    bool nonNegativeAtStart = false;
};

// FindCrossings
//
// Every crossing of zero of f in [t0, t1).
//
// Given:
//   f        smooth; UT days from JD 2451545.0 to a value
//   t0, t1   the span, t0 < t1
// Returned:
//   the crossings in time order, and the sign of f(t0)
//
// Notes:
//  1. The grid is made of the whole multiples of SearchStepDays, so the
//     brackets do not depend on the span and a root near its ends lands in
//     exactly one of two adjacent spans.
//  2. Where the samples turn (an extreme of f between the turning sample's
//     neighbours), the extreme is refined as the root of the slope (central
//     differences) and splits its grid step, unless the three samples share
//     their sign and the middle one is farther from zero than twice their
//     spread. Between extremes f is monotonic: each piece holds at most one
//     root, and a grazing pair (a rising and a setting minutes apart on
//     either side of an extreme) is found as two roots.
//  3. This assumes extremes at least three grid steps apart, true for an
//     altitude (about 12 hours).
Crossings FindCrossings(const TimeFunction& f, double t0, double t1);

// FindUpperTransits
//
// Every instant in [t0, t1) at which an angle increasing by about a turn a day
// passes zero upward.
//
// Given:
//   hourAngle  radians in (-pi, pi], increasing with time except for its wrap
//   t0, t1     the span
// Returned:
//   the instants, in time order
//
// Notes:
//  1. A grid step holds a transit when the angle goes from negative to zero
//     or positive by less than half a turn (the wrap from pi to -pi is the
//     lower transit).
std::vector<double> FindUpperTransits(const TimeFunction& hourAngle, double t0, double t1);

}  // namespace pe
