#include "common/event_names.hpp"

namespace pe {

std::string_view BodyName(Body body)
{
    switch (body) {
    case Body::Mercury: return "mercury";
    case Body::Venus: return "venus";
    case Body::Mars: return "mars";
    case Body::Jupiter: return "jupiter";
    case Body::Saturn: return "saturn";
    case Body::Uranus: return "uranus";
    case Body::Neptune: return "neptune";
    case Body::Sun: return "sun";
    case Body::Moon: return "moon";
    }
    return {};
}

std::string_view PhenomenonName(Phenomenon event)
{
    switch (event) {
    case Phenomenon::Rise: return "rise";
    case Phenomenon::Set: return "set";
    case Phenomenon::Transit: return "transit";
    case Phenomenon::Dawn: return "dawn";
    case Phenomenon::Dusk: return "dusk";
    }
    return {};
}

std::string_view DayStateName(DayState state)
{
    switch (state) {
    case DayState::Event: return "event";
    case DayState::Up: return "up";
    case DayState::Down: return "down";
    case DayState::None: return "none";
    }
    return {};
}

}  // namespace pe
