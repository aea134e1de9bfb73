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

// The step of the transits' grid, days: eight hours. An hour angle moves
// 116 to 120 degrees in eight hours, well under the half turn that tells a
// transit from the wrap at the lower one, and so nearly evenly that false
// position refines a step in three or four evaluations.
inline constexpr double TransitStepDays = 1.0 / 3.0;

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
//  1. False position with the Anderson-Bjoerck modification (the Illinois
//     halving where its ratio fails): about four evaluations
//     of f for a smooth f and a bracket of a grid step. Once two estimates
//     agree within half the tolerance, one trial half a tolerance beyond the
//     last closes the bracket; four trials in a row that do not halve the
//     bracket earn one bisection (a rough f). The same bracket always gives
//     the same r.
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

// A grid step, or the part of one between extremes, in which f changes sign:
// it holds exactly one root, in (a, b].
struct Bracket {
    double a = 0, fa = 0, b = 0, fb = 0;
};

// The crossings of a span before their refinement.
struct CrossingBrackets {
    std::vector<Bracket> upward;    // fa < 0 <= fb
    std::vector<Bracket> downward;  // fa >= 0 > fb
    bool nonNegativeAtStart = false;
};

// BracketCrossings
//
// The first half of FindCrossings: the samples and the extremes, without
// refining a root.
//
// Given:
//   f, t0, t1   as FindCrossings takes them
// Returned:
//   in time order, the brackets whose root may lie in [t0, t1); the sign of
//   f(t0)
//
// Notes:
//  1. A search that wants one direction refines only that one
//     (RefineCrossings), so a rising costs no setting's refinement.
CrossingBrackets BracketCrossings(const TimeFunction& f, double t0, double t1);

// RefineCrossings
//
// Given:
//   f          the function of BracketCrossings
//   brackets   some of its brackets
//   t0, t1     the span
// Returned:
//   the roots of the brackets that lie in [t0, t1), in the brackets' order
std::vector<double> RefineCrossings(const TimeFunction& f, const std::vector<Bracket>& brackets, double t0,
                                    double t1);

// AnyCrossing
//
// Whether any of the brackets' roots lies in [t0, t1); a bracket wholly
// inside the span needs no refinement to tell.
bool AnyCrossing(const TimeFunction& f, const CrossingBrackets& brackets, double t0, double t1);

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
//  1. A step of the grid (whole multiples of TransitStepDays) holds a transit
//     when the angle goes from negative to zero or positive by less than
//     half a turn (the wrap from pi to -pi is the lower transit).
std::vector<double> FindUpperTransits(const TimeFunction& hourAngle, double t0, double t1);

}  // namespace pe
