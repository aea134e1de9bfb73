/*
 * Gives the fixed phrase for why a planet has no window; None and values outside the enumeration
 * give an empty string, so the result is never null.
 */
#include "common/night_sky.hpp"

namespace pe {

const char* NoWindowText(NoWindow reason)
{
    switch (reason) {
    case NoWindow::None: return "";
    case NoWindow::NoDarkNight: return "no dark sky tonight (the Sun stays too high)";
    case NoWindow::NearTheSun: return "too close to the Sun";
    case NoWindow::NeverUp: return "below the horizon all night";
    case NoWindow::DaytimeOnly: return "daytime only (up while the Sun is up)";
    case NoWindow::TooLow: return "never high enough in the dark";
    }
    return "";
}

}  // namespace pe
