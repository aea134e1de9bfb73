// The place of the gazetteer nearest to a pair of coordinates.
#include <erfam.h>

#include <cmath>

#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

constexpr double EarthMeanRadiusKm = 6371.0;  // IUGG mean radius R1

// The central angle between two points of the sphere, radians.
double CentralAngle(double lat1, double lon1, double lat2, double lon2)
{
    const double dLon = lon2 - lon1;
    const double x = std::cos(lat2) * std::sin(dLon);
    const double y = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    const double z = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
    return std::atan2(std::hypot(x, y), z);
}

}  // namespace

std::optional<NearPlace> NearestPlace(const Gazetteer& gazetteer, double latitude, double longitude)
{
    const double lat = latitude * ERFA_DD2R, lon = longitude * ERFA_DD2R;
    const std::vector<Place>& places = gazetteer.Places();
    std::optional<NearPlace> nearest;
    double least = 0;
    for (const Place& p : places) {
        const double angle = CentralAngle(lat, lon, p.latitude * ERFA_DD2R, p.longitude * ERFA_DD2R);
        if (!nearest || angle < least) {
            least = angle;
            nearest = NearPlace{p, 0};
        }
    }
    if (nearest) nearest->kilometres = least * EarthMeanRadiusKm;
    return nearest;
}

}  // namespace pe
