// The observer's sky for the accurate method: a chosen horizon, the site's
// height and the air's pressure and temperature. Plain values, checked by
// the front ends; the defaults are the almanacs' conventions.
#pragma once

#include <optional>

namespace pe {

// The standard air of the horizon refraction: 1010 hPa and 10 °C, at which
// the refraction at the horizon is the almanacs' 34'.
inline constexpr double StandardPressureHpa = 1010.0;
inline constexpr double StandardTemperatureCelsius = 10.0;

struct SkyOptions {
    // The apparent altitude, degrees, at which a body rises and sets (its
    // centre; the Sun's and the Moon's upper limb): none for the sea horizon
    // with 34' of refraction, lowered by the dip of the site's height.
    std::optional<double> horizonDegrees;
    double elevationMetres = 0;                           // the site's height above the sea
    double pressureHpa = StandardPressureHpa;             // the air at the site
    double temperatureCelsius = StandardTemperatureCelsius;

    bool IsDefault() const
    {
        return !horizonDegrees && elevationMetres == 0 && pressureHpa == StandardPressureHpa &&
               temperatureCelsius == StandardTemperatureCelsius;
    }
};

}  // namespace pe
