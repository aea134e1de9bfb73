// Delta T: the difference TT - UT1 that turns Universal Time into the
// Terrestrial Time in which the ephemerides are computed.
#pragma once

namespace pe {

// DeltaTSeconds
//
// TT - UT1 from the polynomial expressions of Espenak and Meeus.
//
// Given:
//   year   decimal year (2000.0 is the start of 2000; y = year + (month - 0.5)/12
//          gives the middle of a month)
// Returned:
//   Delta T, seconds
//
// Notes:
//  1. One polynomial per interval (-500..500, 500..1600, ..., 2050..2150),
//     fitted to the historical record of eclipses and occultations before
//     about 1600, to telescopic timings after, and extrapolated after 2005;
//     outside -500..2150 the parabola -20 + 32 u^2, u = (y - 1820)/100.
//  2. The 2050..2150 expression joins the 2005..2050 one to the long-term
//     parabola; its jump at 2050 (about 0.3 s) is the source's own.
//  3. The uncertainty the source gives grows from under a second after 1900
//     to about 20 s at 1000 and at 2100 and to minutes at 3000; for the
//     planets and the Sun a ΔT error of a minute moves an event by well under
//     a second, for the Moon by about two seconds.
// Reference:
//   F. Espenak and J. Meeus, "Polynomial Expressions for Delta T", in Five
//   Millennium Canon of Solar Eclipses: -1999 to +3000, NASA/TP-2006-214141
//   (2006).
double DeltaTSeconds(double year);

// DecimalYearOfJulianDay
//
// Given:
//   jd   Julian Day (UT)
// Returned:
//   the decimal year of note 1 above: 2000.0 + (jd - 2451544.5)/365.2425
//
// Notes:
//  1. A mean Gregorian year is precise enough here: Delta T changes by less
//     than 0.01 s in the day by which this drifts from the civil year over
//     a millennium.
double DecimalYearOfJulianDay(double jd);

}  // namespace pe
