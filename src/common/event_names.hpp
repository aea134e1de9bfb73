// The names of bodies, phenomena and day states as table runs write and read them.
#pragma once

#include <optional>
#include <string_view>

#include "common/events.hpp"

namespace pe {

// English lower case: "mercury" ... "neptune", "sun", "moon".
std::string_view BodyName(Body body);

// "rise", "set", "transit", "dawn", "dusk".
std::string_view PhenomenonName(Phenomenon event);

// "event", "up", "down", "none".
std::string_view DayStateName(DayState state);

}  // namespace pe
