#include <gtest/gtest.h>

#include <vector>

#include "output/chart_sky.hpp"

namespace pe {
namespace {

constexpr DayNumber D = 2461500;  // any date; the span is D to D + 2

EventRow SunRow(DayNumber day, Phenomenon event, double hours)
{
    EventRow row;
    row.localDay = day;
    row.body = Body::Sun;
    row.event = event;
    row.state = DayState::Event;
    row.localHours = hours;
    return row;
}

EventRow SunState(DayNumber day, Phenomenon event, DayState state)
{
    EventRow row;
    row.localDay = day;
    row.body = Body::Sun;
    row.event = event;
    row.state = state;
    return row;
}

// Each day of the span with the same four events.
std::vector<EventRow> Ordinary(double set, double dusk, double dawn, double rise)
{
    std::vector<EventRow> rows;
    for (DayNumber d = D; d <= D + 2; ++d) {
        rows.push_back(SunRow(d, Phenomenon::Rise, rise));
        rows.push_back(SunRow(d, Phenomenon::Set, set));
        rows.push_back(SunRow(d, Phenomenon::Dawn, dawn));
        rows.push_back(SunRow(d, Phenomenon::Dusk, dusk));
    }
    return rows;
}

void ExpectStretches(const std::vector<SkyStretch>& got, const std::vector<SkyStretch>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].sky, want[i].sky) << what << " stretch " << i;
        EXPECT_NEAR(got[i].from, want[i].from, 1e-9) << what << " stretch " << i;
        EXPECT_NEAR(got[i].to, want[i].to, 1e-9) << what << " stretch " << i;
    }
}

TEST(NightSkies, AnOrdinaryNightAndTheSpansEdges)
{
    const auto skies = NightSkies(D, D + 2, Ordinary(17.0, 18.5, 5.5, 7.0));
    ASSERT_EQ(skies.size(), 4u);  // the night before D, and those of D, D + 1, D + 2
    // The night before the span: only its morning, from midnight.
    ExpectStretches(skies[0], {{Sky::Night, 12, 17.5}, {Sky::Twilight, 17.5, 19}, {Sky::Day, 19, 24}}, "first");
    ExpectStretches(skies[1],
                    {{Sky::Day, 0, 5}, {Sky::Twilight, 5, 6.5}, {Sky::Night, 6.5, 17.5}, {Sky::Twilight, 17.5, 19},
                     {Sky::Day, 19, 24}},
                    "middle");
    // The last night: its evening only, to midnight.
    ExpectStretches(skies[3], {{Sky::Day, 0, 5}, {Sky::Twilight, 5, 6.5}, {Sky::Night, 6.5, 12}}, "last");
}

TEST(NightSkies, PolarDayAndPolarNightFromTheStates)
{
    std::vector<EventRow> day, night;
    for (DayNumber d = D; d <= D + 2; ++d) {
        for (Phenomenon e : {Phenomenon::Rise, Phenomenon::Set}) {
            day.push_back(SunState(d, e, DayState::Up));
            night.push_back(SunState(d, e, DayState::Down));
        }
        for (Phenomenon e : {Phenomenon::Dawn, Phenomenon::Dusk}) {
            day.push_back(SunState(d, e, DayState::Up));
            night.push_back(SunState(d, e, DayState::Down));
        }
    }
    ExpectStretches(NightSkies(D, D + 2, day)[1], {{Sky::Day, 0, 24}}, "polar day");
    ExpectStretches(NightSkies(D, D + 2, night)[2], {{Sky::Night, 0, 24}}, "polar night");
    EXPECT_TRUE(NightSkies(D, D + 2, {}).at(1).empty());
}

TEST(NightSkies, AnEventTheRowsLackIsTakenFromTheNextDate)
{
    // The last dusk before the white nights at 23:30 on D + 1; the dawn that
    // follows it is lacking (None), the next rising is at 07:00 of D + 2.
    std::vector<EventRow> rows;
    for (DayNumber d = D; d <= D + 2; ++d) {
        rows.push_back(SunRow(d, Phenomenon::Rise, 7.0));
        rows.push_back(SunRow(d, Phenomenon::Set, 17.0));
    }
    rows.push_back(SunRow(D, Phenomenon::Dawn, 1.5));
    rows.push_back(SunRow(D, Phenomenon::Dusk, 23.0));
    rows.push_back(SunRow(D + 1, Phenomenon::Dawn, 1.0));
    rows.push_back(SunRow(D + 1, Phenomenon::Dusk, 23.5));
    rows.push_back(SunState(D + 2, Phenomenon::Dawn, DayState::None));
    rows.push_back(SunState(D + 2, Phenomenon::Dusk, DayState::Up));
    // The night from 23:30 to 01:00, the dawn of D + 1 moved a day on; no night to noon.
    ExpectStretches(NightSkies(D, D + 2, rows)[2],
                    {{Sky::Day, 0, 5}, {Sky::Twilight, 5, 11.5}, {Sky::Night, 11.5, 13}, {Sky::Twilight, 13, 19},
                     {Sky::Day, 19, 24}},
                    "lacking dawn");

    // The last setting before the midnight Sun, at 23:00 on D + 1: the rising
    // after it is lacking, and the date after says Up.
    std::vector<EventRow> spring;
    spring.push_back(SunRow(D, Phenomenon::Rise, 1.5));
    spring.push_back(SunRow(D, Phenomenon::Set, 22.5));
    spring.push_back(SunRow(D + 1, Phenomenon::Rise, 1.0));
    spring.push_back(SunRow(D + 1, Phenomenon::Set, 23.0));
    spring.push_back(SunState(D + 2, Phenomenon::Rise, DayState::Up));
    spring.push_back(SunState(D + 2, Phenomenon::Set, DayState::Up));
    ExpectStretches(NightSkies(D, D + 2, spring)[2], {{Sky::Day, 0, 11}, {Sky::Twilight, 11, 13}, {Sky::Day, 13, 24}},
                    "lacking rising");
}

// With the civil and nautical twilights in the rows the twilight is told
// apart: each dusk steps one class down, each dawn one up; a date without
// events takes the class of the first circle the Sun does not stay below.
TEST(NightSkies, FiveClassesWithTheCivilAndNauticalTwilights)
{
    std::vector<EventRow> rows;
    for (DayNumber d = D; d <= D + 2; ++d)
        for (const auto& [event, hours] : std::vector<std::pair<Phenomenon, double>>{
                 {Phenomenon::Dawn, 4.5}, {Phenomenon::NauticalDawn, 5.0}, {Phenomenon::CivilDawn, 5.5},
                 {Phenomenon::Rise, 6.0}, {Phenomenon::Set, 18.0}, {Phenomenon::CivilDusk, 18.5},
                 {Phenomenon::NauticalDusk, 19.0}, {Phenomenon::Dusk, 19.5}})
            rows.push_back(SunRow(d, event, hours));
    ExpectStretches(NightSkies(D, D + 2, rows)[1],
                    {{Sky::Day, 0, 6}, {Sky::Civil, 6, 6.5}, {Sky::Nautical, 6.5, 7}, {Sky::Astronomical, 7, 7.5},
                     {Sky::Night, 7.5, 16.5}, {Sky::Astronomical, 16.5, 17}, {Sky::Nautical, 17, 17.5},
                     {Sky::Civil, 17.5, 18}, {Sky::Day, 18, 24}},
                    "an ordinary night");

    // Midwinter near 78 N: the Sun below 6° down all day, above 12° down.
    std::vector<EventRow> polar;
    for (DayNumber d = D; d <= D + 2; ++d) {
        polar.push_back(SunState(d, Phenomenon::Rise, DayState::Down));
        polar.push_back(SunState(d, Phenomenon::CivilDusk, DayState::Down));
        polar.push_back(SunState(d, Phenomenon::NauticalDusk, DayState::Up));
        polar.push_back(SunState(d, Phenomenon::Dusk, DayState::Up));
    }
    ExpectStretches(NightSkies(D, D + 2, polar)[1], {{Sky::Nautical, 0, 24}}, "the polar night's noon");
}

}  // namespace
}  // namespace pe
