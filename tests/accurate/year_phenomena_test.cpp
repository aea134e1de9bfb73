// The year's phenomena against published figures: the almanac offices'
// seasons and an opposition, and the eclipse canon's eclipses and a transit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "accurate/accurate_method.hpp"
#include "accurate/eclipses.hpp"
#include "accurate/planet_phenomena.hpp"
#include "accurate/seasons_apsides.hpp"
#include "accurate/time_search.hpp"

namespace pe {
namespace {

constexpr double Minute = 1.0 / 1440.0;
constexpr double Degree = 3.14159265358979323846 / 180.0;

DayNumber Day(int y, int m, int d)
{
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

double Ut(int y, int m, int d, int hh, int mi, double ss = 0)
{
    return static_cast<double>(Day(y, m, d) - 2451545) - 0.5 + (hh + mi / 60.0 + ss / 3600.0) / 24.0;
}

double YearStart(int y) { return Ut(y, 1, 1, 0, 0); }

const ObserverGeometry Bucharest = ObserverGeometryOf(44.4268, 26.1025, 0);

// The almanac offices' instants of 2027, to the minute (UT).
TEST(YearPhenomena, TheSeasonsOf2027ToTheMinute)
{
    PlaceCache cache;
    const std::vector<Season> s = FindSeasons(cache, YearStart(2027), YearStart(2028));
    const double expected[4] = {Ut(2027, 3, 20, 20, 25), Ut(2027, 6, 21, 14, 11), Ut(2027, 9, 23, 6, 2),
                                Ut(2027, 12, 22, 2, 42)};
    ASSERT_EQ(s.size(), 4u);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(s[q].quarter, q);
        EXPECT_NEAR(s[q].utDays, expected[q], 0.5 * Minute) << "quarter " << q;
    }
}

// Mars at opposition on 2020 October 13 at 23:26 UT; its conjunction with
// the Sun on 2021 October 8; Venus's inferior conjunction of 2022 January 9
// and its greatest elongation east of 2023 June 4 (45.4°).
TEST(YearPhenomena, TheSunsAlignmentsAndAnElongationFallOnThePublishedDates)
{
    PlaceCache cache;
    const auto mars = FindSunAlignments(cache, Body::Mars, Ut(2020, 1, 1, 0, 0), Ut(2022, 1, 1, 0, 0));
    ASSERT_EQ(mars.size(), 2u);
    EXPECT_EQ(mars[0].alignment, SunAlignment::Opposition);
    EXPECT_NEAR(mars[0].utDays, Ut(2020, 10, 13, 23, 26), 1 * Minute);
    EXPECT_EQ(mars[1].alignment, SunAlignment::Conjunction);
    EXPECT_NEAR(mars[1].utDays, Ut(2021, 10, 8, 12, 0), 0.5);

    const auto venus = FindSunAlignments(cache, Body::Venus, Ut(2022, 1, 1, 0, 0), Ut(2022, 2, 1, 0, 0));
    ASSERT_EQ(venus.size(), 1u);
    EXPECT_EQ(venus[0].alignment, SunAlignment::InferiorConjunction);
    EXPECT_NEAR(venus[0].utDays, Ut(2022, 1, 9, 12, 0), 0.5);

    const auto e = FindGreatestElongations(cache, Body::Venus, Ut(2023, 1, 1, 0, 0), Ut(2024, 1, 1, 0, 0));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(e[0].east);
    EXPECT_NEAR(e[0].utDays, Ut(2023, 6, 4, 12, 0), 0.5);
    EXPECT_NEAR(e[0].angle / Degree, 45.4, 0.05);
    EXPECT_FALSE(e[1].east);
    EXPECT_NEAR(e[1].angle / Degree, 46.4, 0.05);
}

// A station turns the motion: retrograde first, then direct; the longitude's
// rate changes sign across each.
TEST(YearPhenomena, MarsStandsStillTwiceAroundItsOpposition)
{
    PlaceCache cache;
    const auto s = FindStations(cache, Body::Mars, Ut(2020, 6, 1, 0, 0), Ut(2021, 1, 1, 0, 0));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].retrograde);
    EXPECT_NEAR(s[0].utDays, Ut(2020, 9, 9, 22, 0), 0.5);
    EXPECT_FALSE(s[1].retrograde);
    EXPECT_NEAR(s[1].utDays, Ut(2020, 11, 14, 0, 0), 0.5);
}

// The Earth's perihelion and aphelion of 2027, the Moon's perigee before
// the eclipse of 2 August 2027.
TEST(YearPhenomena, TheApsidesOf2027)
{
    PlaceCache cache;
    const auto earth = FindEarthApsides(cache, YearStart(2027), YearStart(2028));
    ASSERT_EQ(earth.size(), 2u);
    EXPECT_EQ(earth[0].apsis, Apsis::Nearest);
    EXPECT_NEAR(earth[0].utDays, Ut(2027, 1, 3, 2, 33), 0.1);
    EXPECT_NEAR(earth[0].distanceAu, 0.98333, 1e-5);
    EXPECT_EQ(earth[1].apsis, Apsis::Farthest);
    const auto moon = FindMoonApsides(cache, Ut(2027, 8, 1, 0, 0), Ut(2027, 8, 3, 0, 0));
    ASSERT_EQ(moon.size(), 1u);
    EXPECT_EQ(moon[0].apsis, Apsis::Nearest);
    EXPECT_NEAR(moon[0].distanceAu * 149597870.7, 357361, 5);
    const auto mercury = FindPlanetApsides(cache, Body::Mercury, YearStart(2027), YearStart(2028));
    EXPECT_EQ(mercury.size(), 8u);  // four orbits of 88 days, less a few
}

// The total lunar eclipse of 14 March 2025: the canon's contacts to the
// minute (UT), umbral magnitude 1.178, penumbral 2.260.
TEST(YearPhenomena, TheTotalLunarEclipseOf14March2025)
{
    PlaceCache cache;
    const auto all = FindLunarEclipses(cache, Bucharest, YearStart(2025), YearStart(2026));
    ASSERT_EQ(all.size(), 2u);  // 14 March and 7 September, both total
    const LunarEclipse& e = all[0];
    EXPECT_EQ(e.kind, LunarEclipseKind::Total);
    EXPECT_NEAR(e.umbralMagnitude, 1.178, 0.002);
    EXPECT_NEAR(e.penumbralMagnitude, 2.260, 0.002);
    const double expected[LunarContactCount] = {Ut(2025, 3, 14, 3, 57), Ut(2025, 3, 14, 5, 9),
                                                Ut(2025, 3, 14, 6, 26), Ut(2025, 3, 14, 6, 59),
                                                Ut(2025, 3, 14, 7, 31), Ut(2025, 3, 14, 8, 48),
                                                Ut(2025, 3, 14, 10, 0)};
    for (int i = 0; i < LunarContactCount; ++i) {
        ASSERT_TRUE(e.contacts[i].occurs) << i;
        EXPECT_NEAR(e.contacts[i].utDays, expected[i], 1 * Minute) << i;
    }
    // From Bucharest the Moon sets during the partial phase.
    EXPECT_TRUE(e.contacts[static_cast<int>(LunarContact::PenumbralBegins)].visible);
    EXPECT_FALSE(e.contacts[static_cast<int>(LunarContact::Greatest)].visible);
    EXPECT_EQ(all[1].kind, LunarEclipseKind::Total);
}

// The total solar eclipse of 2 August 2027: greatest eclipse at 10:07:50 TT
// (the canon's instant), gamma 0.1421, magnitude 1.0790 at 25.5° N 33.2° E,
// where totality lasts 6 min 23 s.
TEST(YearPhenomena, TheTotalSolarEclipseOf2August2027)
{
    PlaceCache cache;
    const auto all = FindSolarEclipses(cache, Bucharest, YearStart(2027), YearStart(2028));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, SolarEclipseKind::Annular);  // 6 February
    EXPECT_NEAR(all[0].gamma, -0.2952, 0.0005);
    const SolarEclipse& e = all[1];
    EXPECT_EQ(e.kind, SolarEclipseKind::Total);
    EXPECT_NEAR(e.greatestUtDays + cache.DeltaTDays(e.greatestUtDays), Ut(2027, 8, 2, 10, 7, 50), 1 * Minute);
    EXPECT_NEAR(e.gamma, 0.1421, 0.0005);
    EXPECT_NEAR(e.magnitude, 1.0790, 0.0005);
    EXPECT_NEAR(e.latitudeDegrees, 25.5, 0.1);
    EXPECT_NEAR(e.longitudeDegrees, 33.2, 0.1);

    const ObserverGeometry centre = ObserverGeometryOf(e.latitudeDegrees, e.longitudeDegrees, 0);
    const LocalSolarEclipse there = LocalSolarEclipseAt(cache, centre, e.greatestUtDays);
    EXPECT_EQ(there.kind, LocalSolarKind::Total);
    const double totality = there.contacts[static_cast<int>(SolarContact::CentralEnds)].utDays -
                            there.contacts[static_cast<int>(SolarContact::CentralBegins)].utDays;
    EXPECT_NEAR(totality * 86400, 6 * 60 + 23, 3);
    EXPECT_NEAR(there.obscuration, 1.0, 1e-12);

    // Bucharest sees a partial eclipse in the morning, the Sun well up.
    EXPECT_EQ(e.local.kind, LocalSolarKind::Partial);
    EXPECT_TRUE(e.local.visible);
    EXPECT_GT(e.local.magnitude, 0.5);
    EXPECT_LT(e.local.obscuration, e.local.magnitude);
}

// The global kinds of a row of eclipses of the canon.
TEST(YearPhenomena, TheKindsOfSolarEclipses)
{
    struct Case {
        double near;
        SolarEclipseKind kind;
        double gamma;
    };
    const Case cases[] = {
        {Ut(2023, 4, 20, 4, 17), SolarEclipseKind::Hybrid, -0.3952},
        {Ut(2024, 4, 8, 18, 17), SolarEclipseKind::Total, 0.3431},
        {Ut(2024, 10, 2, 18, 45), SolarEclipseKind::Annular, -0.3509},
        {Ut(2025, 3, 29, 10, 47), SolarEclipseKind::Partial, 1.0405},
    };
    PlaceCache cache;
    for (const Case& c : cases) {
        const auto found = FindSolarEclipses(cache, Bucharest, c.near - 1, c.near + 1);
        ASSERT_EQ(found.size(), 1u) << c.gamma;
        EXPECT_EQ(found[0].kind, c.kind) << c.gamma;
        EXPECT_NEAR(found[0].gamma, c.gamma, 0.0005);
        EXPECT_NEAR(found[0].greatestUtDays, c.near, 2 * Minute);
    }
}

// The transit of Mercury of 11 November 2019 (geocentric contacts to the
// minute), and a year without one.
TEST(YearPhenomena, TheTransitOfMercuryOf2019AndAYearWithNone)
{
    PlaceCache cache;
    const auto t = FindTransits(cache, Body::Mercury, Bucharest, YearStart(2019), YearStart(2020));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].contacts[static_cast<int>(TransitContact::Ingress)].utDays, Ut(2019, 11, 11, 12, 35), Minute);
    EXPECT_NEAR(t[0].contacts[static_cast<int>(TransitContact::Greatest)].utDays, Ut(2019, 11, 11, 15, 20), Minute);
    EXPECT_NEAR(t[0].contacts[static_cast<int>(TransitContact::Egress)].utDays, Ut(2019, 11, 11, 18, 4), Minute);
    EXPECT_TRUE(t[0].contacts[static_cast<int>(TransitContact::Ingress)].visible);  // afternoon in Bucharest
    EXPECT_TRUE(FindTransits(cache, Body::Mercury, Bucharest, YearStart(2027), YearStart(2028)).empty());
    EXPECT_TRUE(FindTransits(cache, Body::Venus, Bucharest, YearStart(2027), YearStart(2028)).empty());
}

// The searches' own pieces.
TEST(YearPhenomena, ZerosOnAGridAndTheObscuration)
{
    const auto zeros = FindZeros([](double t) { return std::sin(t); }, 0.5, 10.0, 0.7);
    ASSERT_EQ(zeros.size(), 3u);
    EXPECT_NEAR(zeros[0].t, 3.14159265358979, 1e-8);
    EXPECT_FALSE(zeros[0].upward);
    EXPECT_TRUE(zeros[1].upward);
    // An angle's wrap is no zero.
    const auto wraps = FindZeros([](double t) { return AngleDifference(t, 0); }, 0.5, 12.0, 0.5, true);
    ASSERT_EQ(wraps.size(), 1u);
    EXPECT_NEAR(wraps[0].t, 2 * 3.14159265358979, 1e-8);
    // Discs apart, one inside the other, and two equal ones half overlapping.
    EXPECT_EQ(ObscurationOf(1, 1, 2.5), 0);
    EXPECT_DOUBLE_EQ(ObscurationOf(1, 0.5, 0.2), 0.25);
    EXPECT_NEAR(ObscurationOf(1, 1, 1), (2 * 3.14159265358979 / 3 - std::sqrt(3) / 2) / 3.14159265358979, 1e-12);
}

}  // namespace
}  // namespace pe
