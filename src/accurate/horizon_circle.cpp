// The horizon circles of the almanac offices.
#include "accurate/horizon_circle.hpp"

#include <cmath>

#include "common/event_names.hpp"

namespace pe {

// Turns a phenomenon into the altitude the body's centre must reach: HorizonCircleOf picks the
// depression and whether the limb counts, then TargetAltitude lowers it by the semi-diameter.
HorizonCircle HorizonCircleOf(Body body, Phenomenon event, double riseSetDepression)
{
    const bool limb = body == Body::Sun || body == Body::Moon;
    switch (RowOf(event).circle) {
    case Circle::Astronomical: return {TwilightDepressionRadians, false};
    case Circle::Nautical: return {NauticalDepressionRadians, false};
    case Circle::Civil: return {CivilDepressionRadians, false};
    case Circle::Horizon:
    case Circle::None: return {riseSetDepression, limb};
    }
    return {riseSetDepression, limb};
}

double TargetAltitude(const HorizonCircle& circle, Body body, double distance)
{
    if (!circle.upperLimb) return -circle.depression;
    const double radius =
        body == Body::Sun ? std::sin(SunSemiDiameterAtUnitRadians) : MoonRadiusAu;
    // At 0.00257 AU the Moon's semi-diameter is about 0.259 degrees, so a 34' depression puts its
    // centre at about -0.826 degrees.
    return -circle.depression - std::asin(radius / distance);
}

}  // namespace pe
