// The observer on the rotating Earth: the topocentric altitude and hour angle
// of a body from its place on the true equator of date.
#pragma once

#include "accurate/apparent_place.hpp"

namespace pe {

// A site on the WGS84 ellipsoid, ready for the topocentric reduction.
struct ObserverGeometry {
    double sinLatitude = 0, cosLatitude = 1;  // geodetic latitude: the local vertical
    double longitude = 0;                     // radians, east positive
    double distanceFromAxis = 0;              // AU
    double heightAboveEquator = 0;            // AU
    double rotationSpeed = 0;  // the site's eastward speed by the Earth's rotation over c
};

// ObserverGeometryOf
//
// Given:
//   latitudeDegrees    geodetic, north positive
//   longitudeDegrees   east positive
//   heightMetres       above the ellipsoid
// Returned:
//   the site's geometry; its geocentric position from eraGd2gc (WGS84)
ObserverGeometry ObserverGeometryOf(double latitudeDegrees, double longitudeDegrees,
                                    double heightMetres);

// The place of a body as the observer sees it.
struct TopocentricPlace {
    double altitude = 0;   // radians above the plane normal to the geodetic vertical
    double hourAngle = 0;  // radians, westward, in (-pi, pi]
    double distance = 0;   // AU
};

// TopocentricPlaceOf
//
// Given:
//   trueOfDate      geocentric apparent vector, true equator and equinox of date, AU
//   siderealTime    Greenwich apparent sidereal time, radians
//   site            the observer
// Returned:
//   altitude, hour angle and distance, topocentric
//
// Notes:
//  1. The site's position is rotated by the local sidereal time and taken
//     from the vector: the parallax of every body, the Moon's up to 1°.
//     Then the diurnal aberration: the direction moves towards the east
//     point by the site's rotation speed over c (0.32" cos(latitude) at most,
//     0.021 s cos(latitude)/cos(declination) of a transit). Polar motion
//     (under 0.5") is left out.
//  2. withHourAngle false leaves the hour angle 0 (a search of the altitude
//     needs none: one arc tangent fewer); the altitude and the distance are
//     the same bits either way.
TopocentricPlace TopocentricPlaceOf(const Vector3& trueOfDate, double siderealTime,
                                    const ObserverGeometry& site, bool withHourAngle = true);

}  // namespace pe
