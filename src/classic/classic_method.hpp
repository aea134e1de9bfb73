// The classic method as a search method: the daily iteration of the chain on
// UT dates, for the planets and for the Sun, with the classic rule that an
// event found twice on consecutive UT dates is one event.
#pragma once

#include <map>
#include <tuple>

#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "search/search_method.hpp"

namespace pe {

// ClassicMethod
//
// Given (at construction):
//   site   latitude (degrees) and longitude (hours east); its zone is not used
//
// Notes:
//  1. Each UT date is searched as the classic walk searches it (the trial
//     time from 0h UT, at most nine passes, a second occurrence one sidereal
//     day after an event within 3 min 56 s of 0h), so with a fixed zone the
//     events are the classic lines' events bit for bit.
//  2. An event of a UT date and one of the next less than an hour apart are
//     one event found twice: the next date's is kept (the earlier one is the
//     extrapolated second occurrence).
//  3. The Sun: its position from the method's own Sun theory (the apparent
//     longitude and obliquity) as right ascension and declination; rising and
//     setting with the centre 50' below the horizon, dawn and dusk 18° below,
//     transit at the meridian. Planets: the centre 34' below.
//  4. A span without an event is Up or Down when, at its middle, the body's
//     whole diurnal circle lies above or below the horizon circle; otherwise
//     (and for a transit always) None.
//  5. The events of recent UT dates are kept between calls, per body and
//     phenomenon, so consecutive local dates cost one search per UT date.
class ClassicMethod : public SearchMethod {
public:
    explicit ClassicMethod(const ObserverSite& site);
    std::string_view Name() const override { return "classic"; }
    bool Supports(Body body, Phenomenon event) const override;
    SpanEvents Search(Body body, Phenomenon event, UtInstant from, UtInstant to) override;

private:
    const DailyEvents& Found(Body body, Phenomenon event, DayNumber day);
    DayState QuietState(Body body, Phenomenon event, UtInstant at) const;
    CivilDate WalkDate(DayNumber day);

    ObserverSite site_;
    HorizonFactors sunHorizon_, twilightHorizon_, planetHorizon_;  // of the site's latitude
    ElementArrays elements_;
    std::map<std::tuple<int, int, DayNumber>, DailyEvents> found_;
    // The walk dates of the last few day numbers: every column asks for the same ones.
    static constexpr int RecentDates = 4;
    DayNumber recentDay_[RecentDates] = {-1, -1, -1, -1};
    CivilDate recentDate_[RecentDates];
};

// SunPlace
//
// The Sun's right ascension and declination by the method's Sun theory.
//
// Given:
//   jd   instant, UT
// Returned:
//   rightAscension   hours, 0 to 24
//   declination      degrees
void SunPlace(JulianDay jd, Real48& rightAscension, Real48& declination);

// SearchDailySunEvent
//
// SearchDailyEventOf for the Sun, with its place by SunPlace.
//
// Given:
//   walkDate   the UT date
//   site       latitude and longitude
//   horizon    PrepareHorizon of SunHorizon (rise, set) or TwilightHorizon
//              (dawn, dusk) and the site's latitude
//   kind       Rising, Setting or MeridianTransit
// Returned:
//   the events of the date, hours after its 0h UT, as SearchDailyEvent finds a planet's
DailyEvents SearchDailySunEvent(const CivilDate& walkDate, const ObserverSite& site,
                                const HorizonFactors& horizon, EventKind kind);

}  // namespace pe
