// The classic method as a search method: the daily iteration of the chain on
// UT dates, for the planets and for the Sun, with the classic rule that an
// event found twice on consecutive UT dates is one event.
#pragma once

#include <array>

#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "classic/ephemeris.hpp"
#include "search/search_method.hpp"

namespace pe {

// ClassicSiteOf
//
// The classic method's door: a site in degrees as the method takes it, its
// longitude in hours east.
//
// Notes:
//  1. The hours are the degrees times 1/15 in extended precision, stored as a
//     Real48: a longitude given in degrees (--lon, a place) gives the hours
//     the classic runs have always had; one given in hours and kept in
//     degrees by DegreesOfClassicHours gives back the very hours typed.
ObserverSite ClassicSiteOf(const GeoSite& site);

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
//     Supports says so from the phenomenon's row: a horizon crossing of the
//     body's own circle or of the 18° one (the Sun's), or an upper transit,
//     of a planet or the Sun; Search throws std::invalid_argument for the
//     rest (the Moon, the lower transit, the other twilights, the phases).
//  4. A span without an event is Up or Down when, at its middle, the body's
//     whole diurnal circle lies above or below the horizon circle; otherwise
//     (and for a transit always) None.
//  5. The events of recent UT dates are kept between calls, per body and
//     phenomenon, so consecutive local dates cost one search per UT date.
//  6. Every column's daily search makes its first pass at 0h UT of the date:
//     the Sun's quantities, each body's place and the sidereal time at that
//     instant are taken once per date and shared by the columns, as are the
//     sidereal times at 0h of the UT days the later passes fall on. The
//     values are those each search would compute, bit for bit.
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

    // The values at 0h UT of one walk date, shared by the columns.
    struct ZeroHour {
        DayNumber day = -1;
        JulianDay jd = 0;
        bool sunTaken = false;
        SunQuantities sun;
        bool placeTaken[8] = {};      // planets 1..7
        Real48 rightAscension[8], declination[8];
    };
    ZeroHour& ZeroHourOf(DayNumber day, const CivilDate& walkDate);
    Real48 SiderealAtMidnight(JulianDay midnight);

    ObserverSite site_;
    HorizonFactors sunHorizon_, twilightHorizon_, planetHorizon_;  // of the site's latitude
    ElementArrays elements_;
    // The events of the recent UT dates of each body and phenomenon, a date
    // in the slot of its day number modulo FoundDates: a search reads at
    // most four consecutive dates, so none it holds is overwritten.
    static constexpr int FoundDates = 8;
    // A column per body, daily search kind (rising, setting, transit) and
    // circle (its own or the twilight's).
    static constexpr int ClassicKinds = 3;
    struct FoundDate {
        DayNumber day = 0;
        bool filled = false;
        DailyEvents events;
    };
    std::array<std::array<FoundDate, FoundDates>, 10 * ClassicKinds * 2> found_{};
    // The walk dates of the last few day numbers: every column asks for the same ones.
    static constexpr int RecentDates = 4;
    DayNumber recentDay_[RecentDates] = {-1, -1, -1, -1};
    CivilDate recentDate_[RecentDates];
    ZeroHour zeroHour_[RecentDates];
    // The sidereal times at 0h of recent UT days, by the instant of that 0h.
    JulianDay siderealMidnight_[RecentDates] = {};
    Real48 siderealValue_[RecentDates];
    bool siderealTaken_[RecentDates] = {};
    int siderealNext_ = 0;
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

// SunPlaceOf
//
// SunPlace from the quantities SunPositionQuantities(jd) gave.
void SunPlaceOf(const SunQuantities& s, Real48& rightAscension, Real48& declination);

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
