// The local sidereal time of rising, setting and meridian transit.

#include <cmath>
#include <optional>

#include "numeric/sincos.hpp"

#include "classic/timing.hpp"

namespace pe {

namespace {

// Depressions of the horizon circle below the true horizon, in radians, as
// stored: 50' (refraction 34' and the Sun's semidiameter 16'), 34' (refraction
// alone) and 18 degrees (end of astronomical twilight).
constexpr long double SunDepression = 0.014544410433288135L;
constexpr long double RefractionDepression = 0.009890199094641616L;
constexpr long double TwilightDepression = 0.31415926535919425L;

// Next to c = -1 the quotient (1 - c) / (1 + c) grows without bound (and
// c = -1 itself would divide by zero): a cosine this close to -1 is taken as
// a semi-arc of 12 hours.
constexpr long double HalfDayBand = 0.001L;
constexpr long double HalfDayHours = 12.0L;

constexpr long double DegreesPerRadian = 57.29577951308232L;
constexpr long double DegreesPerHour = 15.0L;

std::optional<Real48> HorizonDepression(HorizonKind kind)
{
    switch (kind) {
    case SunHorizon: return Real48(SunDepression);
    case PlanetHorizon: return Real48(RefractionDepression);
    case TwilightHorizon: return Real48(TwilightDepression);
    default: return std::nullopt;
    }
}

}  // namespace

HorizonFactors PrepareHorizon(HorizonKind horizonKind, const Real48& latitude)
{
    HorizonFactors h;
    const std::optional<Real48> depression = HorizonDepression(horizonKind);
    if (!depression) return h;
    h.known = true;
    h.sinDepression = Sin(*depression);
    const SineCosine ofLatitude = SinCos(Radians(latitude));
    h.sinLatitude = ofLatitude.sine;
    h.cosLatitude = ofLatitude.cosine;
    return h;
}

void RiseSetFromTransit(HorizonKind horizonKind, const Real48& latitude, const Real48& declination,
                        const Real48& rightAscension, Real48& eventSidereal, EventKind eventKind)
{
    RiseSetFromTransit(PrepareHorizon(horizonKind, latitude), declination, rightAscension, eventSidereal,
                       eventKind);
}

void RiseSetFromTransit(const HorizonFactors& horizon, const Real48& declination,
                        const Real48& rightAscension, Real48& eventSidereal, EventKind eventKind)
{
    if (eventKind == MeridianTransit) {
        eventSidereal = rightAscension;
        return;
    }
    if (eventKind != Rising && eventKind != Setting) return;
    if (!horizon.known) return;

    // Cosine of the hour angle at which the planet crosses the horizon circle.
    const SineCosine ofDeclination = SinCos(Radians(declination));
    const Real48 cosine = ((-horizon.sinDepression) - ofDeclination.sine * horizon.sinLatitude) /
                          (ofDeclination.cosine * horizon.cosLatitude);

    if (cosine < -1.0L || cosine > 1.0L) {
        // Above the circle all day, or below it all day.
        eventSidereal = NoEventHours;
        return;
    }

    Real48 semiArc;
    if (fabsl(cosine + 1.0L) < HalfDayBand) {
        semiArc = HalfDayHours;
    } else {
        // arccos c = 2 arctan sqrt((1 - c) / (1 + c)).
        const Real48 quotient = (1.0L - cosine) / (1.0L + cosine);
        semiArc = ((2.0L * atanl(sqrtl(quotient))) * DegreesPerRadian) / DegreesPerHour;
    }
    eventSidereal = eventKind == Rising ? rightAscension - semiArc : rightAscension + semiArc;
}

}  // namespace pe
