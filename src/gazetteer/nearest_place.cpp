// The place of the gazetteer nearest to a pair of coordinates.
#include <cmath>

#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

constexpr double EarthMeanRadiusKm = 6371.0;  // IUGG mean radius R1
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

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
    const double lat = latitude * RadiansPerDegree, lon = longitude * RadiansPerDegree;
    const std::vector<Place>& places = gazetteer.Places();
    std::optional<NearPlace> nearest;
    double least = 0;
    for (const Place& p : places) {
        const double angle = CentralAngle(lat, lon, p.latitude * RadiansPerDegree, p.longitude * RadiansPerDegree);
        if (!nearest || angle < least) {
            least = angle;
            nearest = NearPlace{p, 0};
        }
    }
    if (nearest) nearest->kilometres = least * EarthMeanRadiusKm;
    return nearest;
}

}  // namespace pe
