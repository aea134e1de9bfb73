// The observer's sky for the accurate method: a chosen horizon, the site's
// height and the air's pressure and temperature, and the run's clock (a
// Delta T held fixed). Plain values, checked by the front ends; the defaults
// are the almanacs' conventions.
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
    // TT - UT in seconds held for the whole run (--delta-t), or none for the
    // observed values and the models before and after them.
    std::optional<double> deltaTSeconds;

    // The horizon and the air as the almanacs have them (the clock aside).
    bool IsDefault() const
    {
        return !horizonDegrees && elevationMetres == 0 && pressureHpa == StandardPressureHpa &&
               temperatureCelsius == StandardTemperatureCelsius;
    }
};

}  // namespace pe
