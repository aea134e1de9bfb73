// The horizon circles of the almanac offices.
#include "accurate/horizon_circle.hpp"

#include <cmath>

namespace pe {

// Picks the circle below the horizon that belongs to a phenomenon, then turns that circle into the
// altitude the body's centre has when it gets there.
HorizonCircle HorizonCircleOf(Body body, Phenomenon event, double riseSetDepression)
{
    switch (event) {
    case Phenomenon::Dawn:
    case Phenomenon::Dusk: return {TwilightDepressionRadians, false};
    case Phenomenon::NauticalDawn:
    case Phenomenon::NauticalDusk: return {NauticalDepressionRadians, false};
    case Phenomenon::CivilDawn:
    case Phenomenon::CivilDusk: return {CivilDepressionRadians, false};
    default: break;
    }
    const bool limb = body == Body::Sun || body == Body::Moon;
    return {riseSetDepression, limb};
}

double TargetAltitude(const HorizonCircle& circle, Body body, double distance)
{
    if (!circle.upperLimb) return -circle.depression;
    const double radius =
        body == Body::Sun ? std::sin(SunSemiDiameterAtUnitRadians) : MoonRadiusAu;
    // The upper limb touches the circle while the centre is still a semi-diameter lower: for the
    // Sun at 1 AU, 34' and 16' put it near -50'.
    return -circle.depression - std::asin(radius / distance);
}

}  // namespace pe
