#include <array>

#include "classic/ephemeris.hpp"

namespace pe {

namespace {

constexpr long double J2000 = 2451545.0L;
constexpr long double DaysPerCentury = 36525.0L;

// c0 + c1 T + c2 T^2 + c3 T^3 with the terms past `terms` absent.
struct Polynomial {
    int terms;
    long double c0;
    long double c1 = 0.0L;
    long double c2 = 0.0L;
    long double c3 = 0.0L;
};

// Powers of T are products of T, and the terms are added from the constant
// upward, so a term absent from the table is never formed.
long double Evaluate(const Polynomial& p, long double t)
{
    long double sum = p.c0;
    if (p.terms > 1) sum = sum + p.c1 * t;
    if (p.terms > 2) sum = sum + p.c2 * (t * t);
    if (p.terms > 3) sum = sum + p.c3 * ((t * t) * t);
    return sum;
}

struct PlanetCoefficients {
    Polynomial meanLongitude;
    Polynomial perihelionLongitude;
    Polynomial node;
    Polynomial inclination;
    Polynomial eccentricity;
    Polynomial semiMajorAxis;
};

// Angles in degrees (c1 per century, c2 per century squared, c3 per century
// cubed), each an exact sexagesimal value; the axes of Mercury and Venus are
// constants held in the stored format (the slot stores them unchanged).
constexpr std::array<PlanetCoefficients, LastPlanet> Coefficients{{
    {  // Mercury
        {4, 252.25090555555556L, 149474.07224916667L, 3.0397222222222222e-4L, 2.7777777777777778e-8L},
        {4, 77.456119166666667L, 1.5564772222222222L, 2.9588888888888889e-4L, 5.5555555555555556e-8L},
        {4, 48.330893055555556L, 1.1861886111111111L, 1.7588888888888889e-4L, 2.2222222222222222e-7L},
        {4, 7.0049863888888889L, 0.0018213888888888889L, -1.8083333333333333e-5L, -5.5555555555555556e-8L},
        {3, 0.205631752L, 2.0406e-5L, -2.84e-8L},
        {1, 0.38709831L},
    },
    {  // Venus
        {4, 181.97980083333333L, 58519.213030277778L, 3.1061111111111111e-4L, 2.7777777777777778e-8L},
        {4, 131.56370722222222L, 1.4022205555555556L, -0.0010727222222222222L, -5.25e-6L},
        {4, 76.679920277777778L, 0.90112027777777778L, 4.0663888888888889e-4L, -8.3333333333333333e-8L},
        {3, 3.3946619444444444L, 0.0010036111111111111L, -8.8888888888888889e-7L},
        {3, 0.006771882L, -4.77657e-5L, -9.75e-8L},
        {1, 0.72332982L},
    },
    {  // Mars
        {4, 355.43327472222222L, 19141.696474722222L, 3.1097222222222222e-4L, 2.7777777777777778e-8L},
        {4, 336.06023388888889L, 1.8410441666666667L, 1.3511111111111111e-4L, 2.7777777777777778e-7L},
        {4, 49.558093333333333L, 0.77209555555555556L, 1.6055555555555556e-5L, 2.2777777777777778e-6L},
        {3, 1.8497263888888889L, -6.0111111111111111e-4L, 1.275e-5L},
        {3, 0.09340062L, 9.04825e-5L, -8.05e-8L},
        {2, 1.52367934191L, 3.1e-11L},
    },
    {  // Jupiter
        {4, 34.351483888888889L, 3036.3027888888889L, 2.2375e-4L, 2.7777777777777778e-8L},
        {4, 14.331309166666667L, 1.6126380555555556L, 0.0010314444444444444L, -4.4166666666666667e-6L},
        {4, 100.46444055555556L, 1.0209536111111111L, 4.0111111111111111e-4L, 5.8333333333333333e-7L},
        {3, 1.3032697222222222L, -0.0054966666666666667L, 4.6388888888888889e-6L},
        {3, 0.048494851L, 1.632427e-4L, -4.719e-7L},
        {2, 5.20260319132L, 1.91323e-7L},
    },
    {  // Saturn
        {3, 50.077471388888889L, 1223.5110141666667L, 5.1952777777777778e-4L},
        {4, 93.056787222222222L, 1.9637605555555556L, 8.375e-4L, 5.0277777777777778e-6L},
        {4, 113.66552361111111L, 0.87709416666666667L, -1.2075e-4L, -2.3333333333333333e-6L},
        {4, 2.4888780555555556L, -0.0037361111111111111L, -1.5166666666666667e-5L, 8.3333333333333333e-8L},
        {3, 0.055508622L, -3.468187e-4L, -6.457e-7L},
        {2, 9.55490959574L, -2.138917e-6L},
    },
    {  // Uranus
        {4, 314.055005L, 429.86405611111111L, 3.0433333333333333e-4L, 2.7777777777777778e-8L},
        {4, 173.00515916666667L, 1.4863791666666667L, 2.145e-4L, 4.1666666666666667e-7L},
        {4, 74.005947222222222L, 0.52112666666666667L, 0.0013398888888888889L, 1.85e-5L},
        {4, 0.77319611111111111L, 7.7444444444444444e-4L, 3.75e-5L, -8.3333333333333333e-8L},
        {3, 0.046295899L, -2.73381e-5L, 7.91e-8L},
        {2, 19.21844606178L, -3.7163e-8L},
    },
    {  // Neptune
        {4, 304.34866555555556L, 219.88330916666667L, 3.0925e-4L, 2.7777777777777778e-8L},
        {4, 48.123690555555556L, 1.42627L, 3.7913888888888889e-4L, -2.7777777777777778e-8L},
        {4, 131.78405694444444L, 1.1022025L, 2.5997222222222222e-4L, -6.1111111111111111e-7L},
        {4, 1.7699522222222222L, -0.0093083333333333333L, -7.0833333333333333e-6L, 2.7777777777777778e-8L},
        {3, 0.008988095L, 6.4074e-6L, -2.2222222222222222e-13L},
        {2, 30.11038686942L, -1.66346e-7L},
    },
}};

}  // namespace

void PlanetElements(const JulianDay& jd, ElementArray& NodeLongitude, ElementArray& Inclination,
                    ElementArray& Eccentricity, ElementArray& SemiMajorAxis,
                    ElementArray& PerihelionArgument, ElementArray& MeanAnomaly,
                    const PlanetIndex& planet)
{
    // T is stored before the polynomials use it, whatever the planet.
    const Real48 t = (jd - J2000) / DaysPerCentury;
    if (planet < FirstPlanet || planet > LastPlanet) return;

    const PlanetCoefficients& c = Coefficients[static_cast<std::size_t>(planet - 1)];
    const Real48 meanLongitude = Evaluate(c.meanLongitude, t);
    const Real48 perihelionLongitude = Evaluate(c.perihelionLongitude, t);
    NodeLongitude[planet] = Evaluate(c.node, t);
    Inclination[planet] = Evaluate(c.inclination, t);
    Eccentricity[planet] = Evaluate(c.eccentricity, t);
    SemiMajorAxis[planet] = Evaluate(c.semiMajorAxis, t);
    // The argument of perihelion is taken from the node as stored.
    PerihelionArgument[planet] = perihelionLongitude - NodeLongitude[planet];
    MeanAnomaly[planet] = meanLongitude - perihelionLongitude;
}

}  // namespace pe
