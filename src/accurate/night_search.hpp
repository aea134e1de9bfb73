// The night's sky: the search behind --tonight.
#pragma once

#include "accurate/accurate_method.hpp"
#include "common/night_sky.hpp"

namespace pe {

// The step of the night's grid, days: five minutes. A planet's altitude and
// the Sun's change by at most 1.25° in it, so a window's edge lies in one
// step, refined to the second.
inline constexpr double NightStepDays = 5.0 / 1440.0;

// SearchNight
//
// Given:
//   method        the accurate method of the site (its sky options)
//   noon          UT days of the local date's 12:00
//   minAltitude   degrees: a planet's window begins this high (apparent)
//   sunAltitude   degrees: ... while the Sun's centre is below this
// Returned:
//   the night (times in UT only: the run dates them)
//
// Notes:
//  1. The night runs from the first sunset after noon to the first sunrise
//     after it, each sought within a day. With the Sun down all day (the
//     polar night) it is noon to noon; up all day, there is none.
//  2. Each twilight's dusk is its first instant in the night, its dawn the
//     last; the Moon's and the planets' risings, transits and settings are
//     their first in the night.
//  3. A planet's window is the first stretch of the night in which its
//     apparent altitude (the geometric one plus the refraction) is at least
//     minAltitude and the Sun's centre below sunAltitude; its best moment
//     is the highest of the window (its transit, or an end). Elongation and
//     magnitude are taken at the best moment, or at the night's middle.
//  4. Without a window, the reason: no dark sky (the Sun never gets below
//     sunAltitude), below the horizon for the whole day around the night,
//     up only while the Sun is (daytime only), within 25° of the Sun and up
//     only in the bright part of the night, or never high enough.
NightSky SearchNight(AccurateMethod& method, double noon, double minAltitude, double sunAltitude);

}  // namespace pe
