// Delta T: the difference TT - UT1 that turns Universal Time into the
// Terrestrial Time in which the ephemerides are computed.
#pragma once

namespace pe {

// DeltaTSeconds
//
// TT - UT1: the observed values where there are observations, a published
// model of the Earth's rotation before them and a long-term model after.
//
// Given:
//   year   decimal year (2000.0 is the start of 2000)
// Returned:
//   Delta T, seconds
//
// Notes:
//  1. From 1973 February to 2023 May: the monthly values observed and
//     published by the US Naval Observatory and the IERS
//     (delta_t_data.cpp), interpolated linearly (a month's curvature is
//     under 0.01 s).
//  2. From -720 to the observations: the cubic spline of Stephenson,
//     Morrison and Hohenkerk fitted to the eclipses, occultations and
//     telescopic timings (its 2020 version). Over the ten years before the
//     first observed month the spline's 0.23 s difference from that month
//     is taken in linearly, so the two join without a jump.
//  3. After the observations: the long-term parabola of the same authors,
//     -320 s + 32.5 s u^2 with u = (year - 1825)/100, raised by the constant
//     that puts it on the last observed value; over the first hundred years
//     a cubic leaves the last observed value at the observed rate (of its
//     last twelve months) and meets that parabola with its rate. Before
//     -720 the parabola, moved to meet the spline.
//  4. What it gives, and how uncertain that is: 1000: 1650 s (about
//     +-50 s); 1500: 292 s (about +-10 s); 2025: 69.5 s (observed 69.1 s
//     at 2025.0, IERS); 2100: 166 s (some tens of seconds); 2500: 1392 s and
//     3000: 4429 s (the parabola alone: minutes to a quarter of an hour).
//     A minute of Delta T moves the planets' and the Sun's events by under a
//     second, the Moon's by about two seconds.
// References:
//   F.R. Stephenson, L.V. Morrison and C.Y. Hohenkerk, "Measurement of the
//   Earth's rotation: 720 BC to AD 2015", Proc. R. Soc. A 472, 20160404
//   (2016); L.V. Morrison, F.R. Stephenson, C.Y. Hohenkerk and M. Zawilski,
//   "Addendum 2020", Proc. R. Soc. A 477, 20200776 (2021); the spline's
//   coefficients as HM Nautical Almanac Office publishes them (Table S15,
//   v. 2020).
double DeltaTSeconds(double year);

// DecimalYearOfJulianDay
//
// Given:
//   jd   Julian Day (UT)
// Returned:
//   the decimal year of DeltaTSeconds: 2000.0 + (jd - 2451544.5)/365.2425
//
// Notes:
//  1. A mean Gregorian year is precise enough here: Delta T changes by less
//     than 0.01 s in the day by which this drifts from the civil year over
//     a millennium.
double DecimalYearOfJulianDay(double jd);

}  // namespace pe
