// The searches beneath the year's phenomena: the zeros of a function of time
// on a grid of a given step, with their direction, and the polishing of a
// zero found on interpolated places by the direct ones.
#pragma once

#include <vector>

#include "accurate/crossings.hpp"

namespace pe {

// One zero of a function of time.
struct TimeZero {
    double t = 0;          // days (the function's own time)
    bool upward = false;   // the function goes from negative to zero or positive
};

// FindZeros
//
// Every zero of f in [t0, t1).
//
// Given:
//   f          smooth; or an angle in (-pi, pi] (angle true)
//   t0, t1     the span, days
//   stepDays   the grid's step: short enough that no two zeros fall in one
//              step (for an extremum's rate: half the shortest interval
//              between two extremes)
//   angle      f is an angle: a change of sign by more than half a turn is
//              its wrap, not a zero
// Returned:
//   the zeros in time order, each refined by RefineRoot
//
// Notes:
//  1. The grid is made of whole multiples of stepDays, so a zero near a
//     span's end lands in exactly one of two adjacent spans.
//  2. An extremum of a quantity is a zero of its rate: a minimum where the
//     rate goes upward, a maximum where it goes downward.
std::vector<TimeZero> FindZeros(const TimeFunction& f, double t0, double t1, double stepDays,
                                bool angle = false);

// PolishZero
//
// Given:
//   exact      the function whose zero is wanted (the direct places)
//   t          a zero of an approximation of it (the interpolated places)
//   halfWidth  days: the approximation's error in time is well within it
// Returned:
//   the zero of exact within halfWidth of t; t itself when exact does not
//   change sign over [t - halfWidth, t + halfWidth]
//
// Notes:
//  1. The place cache is within 0.1-0.2" of the direct places: 2 to 5 s of
//     the Sun's longitude. The direct ones cost a few evaluations more a
//     zero and bring it to the theories' own accuracy.
double PolishZero(const TimeFunction& exact, double t, double halfWidth);

// AngleDifference
//
// Given:
//   a, b   radians
// Returned:
//   a - b reduced to (-pi, pi]
double AngleDifference(double a, double b);

}  // namespace pe
