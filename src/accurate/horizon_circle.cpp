// The horizon circles of the almanac offices.
#include "accurate/horizon_circle.hpp"

#include <cmath>

namespace pe {

HorizonCircle HorizonCircleOf(Body body, Phenomenon event)
{
    if (event == Phenomenon::Dawn || event == Phenomenon::Dusk)
        return {TwilightDepressionRadians, false};
    const bool limb = body == Body::Sun || body == Body::Moon;
    return {RefractionDepressionRadians, limb};
}

double TargetAltitude(const HorizonCircle& circle, Body body, double distance)
{
    if (!circle.upperLimb) return -circle.depression;
    const double radius =
        body == Body::Sun ? std::sin(SunSemiDiameterAtUnitRadians) : MoonRadiusAu;
    return -circle.depression - std::asin(radius / distance);
}

}  // namespace pe
