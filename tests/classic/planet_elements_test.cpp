/*
 * Checks PlanetElements, which writes one planet's mean orbital elements for a Julian Day into
 * that planet's slot of six parallel arrays. The tests on numbers go through ElementsOf, which
 * makes one call on its own arrays and gathers the slot into a struct, to be held against
 * published values, sidereal periods and fixed references. The tests on what is written call
 * PlanetElements directly on arrays from Prefilled and compare AllSlots snapshots taken before and
 * after. Angles are in degrees and are compared as returned, without reduction to one turn, except
 * for the mean anomaly in the Mercury example.
 */
#include "classic/ephemeris.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pe {
namespace {

struct Elements {
    // The order counts: ElementsOf and the reference table below fill these fields by position, in
    // the order of PlanetElements' output arguments.
    long double node, inclination, eccentricity, axis, perihelionArgument, meanAnomaly;
};

// The planet is also the index read back, so it must be 1 to 7: for other numbers PlanetElements
// writes nothing and there is no result to read.
Elements ElementsOf(JulianDay jd, PlanetIndex planet)
{
    ElementArrays arrays;
    PlanetElements(jd, arrays.NodeLongitude, arrays.Inclination, arrays.Eccentricity,
                   arrays.SemiMajorAxis, arrays.PerihelionArgument, arrays.MeanAnomaly, planet);
    return {arrays.NodeLongitude[planet],      arrays.Inclination[planet],
            arrays.Eccentricity[planet],       arrays.SemiMajorAxis[planet],
            arrays.PerihelionArgument[planet], arrays.MeanAnomaly[planet]};
}

// Every slot of every array, to see what a call has touched.
std::vector<double> AllSlots(const ElementArrays& a)
{
    std::vector<double> out;
    for (const ElementArray* array : {&a.NodeLongitude, &a.Inclination, &a.Eccentricity,
                                      &a.SemiMajorAxis, &a.PerihelionArgument, &a.MeanAnomaly}) {
        // Slots are numbered from 1 but the vector from 0, so planet p of array n (from 0) lands
        // at n * Slots + p - 1. The last test decodes its index k by this layout.
        for (PlanetIndex p = 1; p <= ElementArray::Slots; ++p) out.push_back((*array)[p].value());
    }
    return out;
}

ElementArrays Prefilled()
{
    ElementArrays a;
    int k = 0;
    for (ElementArray* array : {&a.NodeLongitude, &a.Inclination, &a.Eccentricity,
                                &a.SemiMajorAxis, &a.PerihelionArgument, &a.MeanAnomaly}) {
        // Each slot gets its own number (-1000, -1001, ...), far from the elements expected there,
        // so a write to a wrong slot shows up as a change.
        for (PlanetIndex p = 1; p <= ElementArray::Slots; ++p) (*array)[p] = -1000.0L - k++;
    }
    return a;
}

// Rounding down, not toward zero, brings negative angles into the same turn: -30 / 360 has floor
// -1, which gives 330.
long double Reduced(long double degrees) { return degrees - 360.0L * std::floor(degrees / 360.0L); }

// A worked example of the mean elements of date from the textbooks: Mercury
// on 2065 June 24 at 0h (L 203.494701, a 0.387098310, e 0.20564510,
// i 7.006171, node 49.107650, perihelion 78.475382 degrees).
TEST(PlanetElements, MercuryIn2065AsThePublishedExample)
{
    const Elements got = ElementsOf(2475460.5, 1);
    constexpr long double angle = 1e-6L, ratio = 1e-8L;
    EXPECT_NEAR(got.node, 49.107650L, angle);
    EXPECT_NEAR(got.inclination, 7.006171L, angle);
    EXPECT_NEAR(got.eccentricity, 0.20564510L, ratio);
    EXPECT_NEAR(got.axis, 0.387098310L, ratio);
    // The argument of perihelion is counted from the node, the published longitude of perihelion
    // from the equinox, so the node is subtracted: 78.475382 - 49.107650 = 29.367732.
    EXPECT_NEAR(got.perihelionArgument, 78.475382L - 49.107650L, angle);
    // Mean anomaly is mean longitude less the longitude of perihelion, here 125.019319. The
    // returned value still holds the whole turns since J2000, so it is reduced before the
    // comparison.
    EXPECT_NEAR(Reduced(got.meanAnomaly), 203.494701L - 78.475382L, angle);
}

// The mean longitude of date (M + argument + node) advances by the
// planet's sidereal motion plus the precession of the equinox (1.3969
// degrees a century), from the planets' sidereal periods in days.
TEST(PlanetElements, MeanLongitudesAdvanceByTheSiderealPeriodsAndThePrecession)
{
    const struct {
        PlanetIndex planet;
        long double siderealDays;
    } cases[] = {
        {1, 87.9691L}, {2, 224.701L}, {3, 686.980L}, {4, 4332.59L}, {5, 10759.22L}, {6, 30688.5L}, {7, 60182.0L},
    };
    constexpr long double precession = 5028.796L / 3600;  // degrees a century
    for (const auto& c : cases) {
        // Half a century on either side of J2000 makes the difference a rate per century, and
        // terms in T squared cancel because they are equal at T = -0.5 and +0.5.
        const Elements before = ElementsOf(2451545.0 - 36525.0 / 2, c.planet);
        const Elements after = ElementsOf(2451545.0 + 36525.0 / 2, c.planet);
        // Node and argument add up to the longitude of perihelion, and the anomaly completes the
        // mean longitude. The difference needs no unwrapping because whole turns are kept.
        const auto longitude = [](const Elements& e) { return e.meanAnomaly + e.perihelionArgument + e.node; };
        const long double rate = longitude(after) - longitude(before);
        // For Mars: 360 * 36525 / 686.980 is about 19140.30 degrees, and with 1.40 of precession
        // 19141.69.
        const long double expected = 360.0L * 36525.0L / c.siderealDays + precession;
        // The tolerance is relative, since the rates run from about 149474 degrees for Mercury
        // down to 220 for Neptune; for Mars it allows about 0.38 degrees.
        EXPECT_NEAR(rate, expected, expected * 2e-5L) << c.planet;
    }
}

TEST(PlanetElements, TenCenturiesBeforeJ2000)
{
    // JD 2086295.0 is T = -10 exactly; angles to four decimals, e and a to seven.
    struct Case {
        PlanetIndex planet;
        Elements expected;
    };
    // Half a unit in the last decimal given in the table. Mercury's anomaly of about -1.5 million
    // degrees still fits: 40 significant bits resolve about 2e-6 there.
    constexpr long double angle = 0.5e-4L;
    constexpr long double ratio = 0.5e-7L;
    const Case cases[] = {
        {1, {36.4864L, 6.9850L, 0.2054249L, 0.3870983L, 25.4345L, -1494550.3621L}},
        {2, {67.7095L, 3.3845L, 0.0072398L, 0.7233298L, 49.7300L, -585127.5589L}},
        {3, {41.8365L, 1.8570L, 0.0924877L, 1.5236793L, 275.8266L, -191379.1634L}},
        {4, {90.2944L, 1.3587L, 0.0468152L, 5.2026013L, -91.9819L, -30326.9665L}},
        {5, {104.8848L, 2.5246L, 0.0589122L, 9.5549310L, -31.3869L, -12258.4786L}},
        {6, {68.9102L, 0.7693L, 0.0465772L, 19.2184464L, 89.2522L, -4142.7176L}},
        {7, {120.7886L, 1.8623L, 0.0089240L, 30.1103885L, -86.8897L, -1928.3525L}},
    };
    for (const auto& c : cases) {
        const Elements got = ElementsOf(2086295.0, c.planet);
        EXPECT_NEAR(got.node, c.expected.node, angle) << c.planet;
        EXPECT_NEAR(got.inclination, c.expected.inclination, angle) << c.planet;
        EXPECT_NEAR(got.eccentricity, c.expected.eccentricity, ratio) << c.planet;
        EXPECT_NEAR(got.axis, c.expected.axis, ratio) << c.planet;
        EXPECT_NEAR(got.perihelionArgument, c.expected.perihelionArgument, angle) << c.planet;
        EXPECT_NEAR(got.meanAnomaly, c.expected.meanAnomaly, angle) << c.planet;
    }
}

TEST(PlanetElements, InnerAxesAreTheStoredConstantsAtAnyTime)
{
    for (const JulianDay jd : {2451545.0, 2086295.0, 5000000.5, 0.0}) {
        // Equality is exact, so the expected constant must pass through Real48 too; the long
        // double literal keeps more bits than the stored axis.
        EXPECT_EQ(ElementsOf(jd, 1).axis, Real48(0.38709831L)) << jd;
        EXPECT_EQ(ElementsOf(jd, 2).axis, Real48(0.72332982L)) << jd;
    }
}

TEST(PlanetElements, PolynomialsHaveNoLimitFarFromJ2000)
{
    // The Venus eccentricity passes zero near T = +114.85 and goes on negative.
    const JulianDay beforeZero = 2451545.0 + 114.8 * 36525.0;
    // The two dates are a tenth of a century apart and enclose the zero, so clamping the
    // eccentricity at 0 or taking its absolute value would fail the checks below.
    const JulianDay afterZero = 2451545.0 + 114.9 * 36525.0;
    EXPECT_GT(ElementsOf(beforeZero, 2).eccentricity, 0.0L);
    EXPECT_LT(ElementsOf(afterZero, 2).eccentricity, 0.0L);
    EXPECT_NEAR(ElementsOf(afterZero, 2).eccentricity, -3.593e-6L, 0.001e-6L);

    // Mercury's mean anomaly, never reduced, moves by about 149472.5 degrees a century.
    const long double now = ElementsOf(2451545.0, 1).meanAnomaly;
    const long double tenBefore = ElementsOf(2086295.0, 1).meanAnomaly;
    // An anomaly reduced to one turn could differ by at most 360 degrees, or 36 after the
    // division, so this also proves that the turns are kept.
    EXPECT_NEAR((now - tenBefore) / 10, 149472.5157719L, 0.0005L);
}

TEST(PlanetElements, PlanetOutsideOneToSevenWritesNothing)
{
    // The numbers just outside both ends of the range, and a negative one. The arrays are passed
    // directly because ElementsOf would go on to read a slot with the bad index.
    for (const PlanetIndex planet : {PlanetIndex{0}, PlanetIndex{8}, PlanetIndex{-1}}) {
        ElementArrays arrays = Prefilled();
        const std::vector<double> before = AllSlots(arrays);
        PlanetElements(2451545.0, arrays.NodeLongitude, arrays.Inclination, arrays.Eccentricity,
                       arrays.SemiMajorAxis, arrays.PerihelionArgument, arrays.MeanAnomaly, planet);
        EXPECT_EQ(AllSlots(arrays), before) << planet;
    }
}

TEST(PlanetElements, OnlyThePlanetsSlotIsWrittenAndRepeatsAreIdentical)
{
    ElementArrays arrays = Prefilled();
    const std::vector<double> before = AllSlots(arrays);
    const JulianDay jd = 2460000.5;
    PlanetElements(jd, arrays.NodeLongitude, arrays.Inclination, arrays.Eccentricity,
                   arrays.SemiMajorAxis, arrays.PerihelionArgument, arrays.MeanAnomaly, 3);
    const std::vector<double> once = AllSlots(arrays);
    for (std::size_t k = 0; k < before.size(); ++k) {
        // Index 2 within each array is planet 3, by the layout of AllSlots. Comparing the two
        // conditions tests both directions: all six Mars values must change and every other slot
        // must keep its fill.
        const bool marsSlot = k % ElementArray::Slots == 2;
        EXPECT_EQ(once[k] != before[k], marsSlot) << "array " << k / ElementArray::Slots
                                                  << " slot " << k % ElementArray::Slots + 1;
    }
    // The second call starts from slots that already hold results, so equal snapshots show that
    // the old contents do not enter the calculation.
    PlanetElements(jd, arrays.NodeLongitude, arrays.Inclination, arrays.Eccentricity,
                   arrays.SemiMajorAxis, arrays.PerihelionArgument, arrays.MeanAnomaly, 3);
    EXPECT_EQ(AllSlots(arrays), once);
}

}  // namespace
}  // namespace pe
