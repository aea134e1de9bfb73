// The chart of --tonight: the night as observers plan it, altitude against
// the clock, as SVG text.
//
// The picture: the local clock runs across from sunset to sunrise (noon to
// noon in the polar night), the apparent altitude up from the horizon to
// 90°; behind, the Sun's day, civil, nautical and astronomical twilight and
// night; one curve per body above the horizon, named at its highest point;
// the --min-altitude line; the Moon's phase in the legend.
//
// The structure scripts may rely on:
//   <rect data-role="plot" x y width height data-start data-end>
//       the plotting area; data-start and data-end are the UT instants of its
//       left and right edges (ISO 8601)
//   <rect data-band="day|civil|nautical|astronomical|night" ...>
//       the sky bands, which do not overlap
//   <path data-body="mars" d="M x y L x y ...">
//       one per body, broken where it is below the horizon
//   <line data-role="min-altitude" ...>
#pragma once

#include <string>

#include "common/night_sky.hpp"
#include "output/night_writer.hpp"

namespace pe {

// NightChartSvg
//
// Given:
//   heading   the site, zone and date
//   night     the night, with its curves and dated instants
// Returned:
//   a standalone SVG document, A4 landscape (297 x 210 mm), no external
//   resources, generic font families only; under the midnight sun a page
//   that says there is no night
std::string NightChartSvg(const NightHeading& heading, const NightSky& night);

}  // namespace pe
