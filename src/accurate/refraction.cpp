// Refraction at the horizon and the dip of the sea horizon.
#include "accurate/refraction.hpp"

#include <erfam.h>

#include <cmath>

#include "accurate/horizon_circle.hpp"

namespace pe {

namespace {

constexpr double HorizonRefractionArcmin = 34.0;
constexpr double ZeroCelsiusKelvin = 273.15;
constexpr double DipArcminPerRootMetre = 1.76;

// Bennett's refraction, arcminutes, at an apparent altitude in degrees.
double Bennett(double h) { return 1.0 / std::tan((h + 7.31 / (h + 4.4)) * ERFA_DD2R); }

}  // namespace

double RefractionScale(double pressureHpa, double temperatureCelsius)
{
    return (pressureHpa / StandardPressureHpa) *
           ((ZeroCelsiusKelvin + StandardTemperatureCelsius) / (ZeroCelsiusKelvin + temperatureCelsius));
}

double RefractionAtApparent(double apparentDegrees, double scale)
{
    const double h = apparentDegrees < 0 ? 0.0 : apparentDegrees;
    // Dividing by Bennett(0), about 34.48', makes the ratio exactly 1 at the horizon. At 10° and
    // scale 1 the formula gives 5.39', so the result is 34 * 5.39 / 34.48 = 5.32', or 0.089°.
    return HorizonRefractionArcmin * scale * (Bennett(h) / Bennett(0.0)) / 60.0;
}

double DipOfSeaHorizon(double elevationMetres)
{
    // The negated test also sends a NaN height to 0, so the square root sees positive heights
    // only.
    if (!(elevationMetres > 0)) return 0.0;
    return DipArcminPerRootMetre * std::sqrt(elevationMetres) / 60.0;
}

double RiseSetDepression(const SkyOptions& sky)
{
    const double scale = RefractionScale(sky.pressureHpa, sky.temperatureCelsius);
    if (sky.horizonDegrees) {
        const double h = *sky.horizonDegrees;
        // A horizon of 2° in standard air gives 0.30 - 2 = -1.70°: a negative depression, a circle
        // above the true horizon.
        return (RefractionAtApparent(h, scale) - h) * ERFA_DD2R;
    }
    if (sky.IsDefault()) return RefractionDepressionRadians;
    return RefractionDepressionRadians * scale + DipOfSeaHorizon(sky.elevationMetres) * ERFA_DD2R;
}

}  // namespace pe
