#include <gtest/gtest.h>

#include "classic/timing.hpp"

namespace pe {
namespace {

constexpr double SixDecimals = 5e-7;  // half a unit in the sixth decimal

// Bucharest; on 2000 January 1 the sidereal time at Greenwich at 0h is 6.664281 h.
constexpr long double Longitude = 1.7397541L;
constexpr JulianDay NewYear2000 = 2451544.5;

struct Outcome {
    Real48 eventTime;
    Real48 secondTime;
    Int16 flag;
};

Outcome Call(JulianDay jd, Real48 eventSidereal, Int16 clockZone, Int16 flagOnEntry)
{
    Outcome out{Real48(-77.0L), Real48(99.0L), flagOnEntry};  // stale values to be replaced
    EventLegalTime(jd, Real48(Longitude), eventSidereal, out.eventTime, out.secondTime, clockZone,
                   out.flag);
    return out;
}

TEST(EventLegalTime, ReferenceValues)
{
    struct Case {
        JulianDay jd;
        long double eventSidereal;
        Int16 clockZone;
        Int16 flagOnEntry;
        double eventTime;
        double secondTime;
        Int16 flag;
    };
    const Case cases[] = {
        {NewYear2000, 18.0L, 0, 0, 9.569764, 0.0, 0},         // elapsed 9.595965 h
        {2451544.8, 18.0L, 2, 0, 11.569764, 0.0, 0},          // any instant of the day
        {NewYear2000, 8.434035L, 0, 0, 0.029918, 23.964388, 1},  // elapsed 0.03 h: twice
        {NewYear2000, 8.434035L, 2, 0, 2.029918, 25.964388, 1},  // zone added, not reduced
        {NewYear2000, 100.0L, 0, 0, 19.542459, 0.0, 0},       // 91.595965 reduced to 19.595965
        {NewYear2000, -3.0L, 0, 0, 12.561572, 0.0, 0},
        {NewYear2000, 18.0L, 0, 1, 9.569764, 0.0, 1},         // a raised flag stays raised
        {NewYear2000, 18.0L, 2, 1, 11.569764, 2.0, 1},        // ... and the second time is the zone
    };
    for (const auto& c : cases) {
        const Outcome out = Call(c.jd, Real48(c.eventSidereal), c.clockZone, c.flagOnEntry);
        SCOPED_TRACE(testing::Message() << std::fixed << "jd " << c.jd << ", sidereal "
                                        << static_cast<double>(c.eventSidereal) << ", zone "
                                        << c.clockZone << ", flag " << c.flagOnEntry);
        EXPECT_NEAR(out.eventTime.value(), c.eventTime, SixDecimals);
        EXPECT_NEAR(out.secondTime.value(), c.secondTime, SixDecimals);
        EXPECT_EQ(out.flag, c.flag);
    }
}

TEST(EventLegalTime, NoElapsedTimeGivesMidnightAndOneSiderealDayLater)
{
    // An event exactly at the sidereal time of 0h.
    const Real48 atMidnight = SiderealTime(NewYear2000, Real48());
    const Real48 eventSidereal = atMidnight + Real48(Longitude);
    ASSERT_EQ(Real48(eventSidereal - Real48(Longitude)).value(), atMidnight.value());

    const Outcome out = Call(NewYear2000, eventSidereal, 0, 0);
    EXPECT_EQ(out.eventTime.value(), 0.0);
    EXPECT_NEAR(out.secondTime.value(), 23.934470, SixDecimals);
    EXPECT_EQ(out.flag, 1);
}

TEST(EventLegalTime, OnlyTheDayOfTheInstantMatters)
{
    // From 0h up to just before the next 0h, including noon, where the Julian Day turns.
    const JulianDay sameDay[] = {2451544.5, 2451544.75, 2451545.0, 2451545.25, 2451545.4999999};
    const Outcome first = Call(sameDay[0], Real48(18.0L), 0, 0);
    for (JulianDay jd : sameDay) {
        EXPECT_EQ(Call(jd, Real48(18.0L), 0, 0).eventTime.value(), first.eventTime.value())
            << std::fixed << jd;
    }
    // The next day the same sidereal time comes 3 min 56 s earlier.
    EXPECT_NEAR(first.eventTime.value() - Call(2451545.5, Real48(18.0L), 0, 0).eventTime.value(),
                0.065530, 1e-4);
}

}  // namespace
}  // namespace pe
