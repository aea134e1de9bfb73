/*
 * Checks the wording the page gives for refused input. PageMessage rewrites a BadParameter using
 * the submitted fields, DaysRefusal judges a typed number of dates, and PlainNumbers groups long
 * runs of digits.
 */
#include <gtest/gtest.h>

#include "server/page_words.hpp"

namespace pe {
namespace {

// The command line's refusals as the page tells them: the fields' labels, the
// value typed, plain numbers; no option a person at the page cannot type.
TEST(PageWords, RefusalsNameTheFieldsTheValueTypedAndPlainNumbers)
{
    struct Case {
        BadParameter bad;
        QueryParams fields;
        std::string page;
    };
    // The first message lacks the value, so the page text gains "got '123456789012'"; the second
    // already quotes 95N and must not repeat it. Dates such as 0999-01-01 stay ungrouped.
    const Case cases[] = {
        {{"--days: expected a number of days from 1 to 23936779", "days"},
         {{"days", "123456789012"}},
         "Number of dates: expected a number of days from 1 to 23,936,779, got '123456789012'"},
        {{"--lat: expected degrees from -90 to 90, or 0 to 90 with N or S (44.43N), got '95N'", "lat"},
         {{"lat", "95N"}},
         "Latitude: expected degrees from -90 to 90, or 0 to 90 with N or S (44.43N), got '95N'"},
        {{"--horizon, --elevation, --pressure, --temperature: need --method accurate (the classic method keeps its "
          "own horizon circles)",
          "elevation"},
         {{"elevation", "100"}},
         "Horizon, Height above the sea, Air pressure, Air temperature: need the accurate method (the classic method "
         "keeps its own horizon circles)"},
        {{"--event civil-dusk: the twilights are the Sun's only (--planet sun)", "event"},
         {{"event", "civil-dusk"}},
         "Events (civil-dusk): the twilights are the Sun's only"},
        {{"--place: no place named 'Qqq' (--find-place TEXT searches the names)", "place"},
         {{"place", "Qqq"}},
         "Place: no place named 'Qqq'; type its first letters and choose among the names offered"},
        {{"days: at most 36600 dates x columns in one request (asked 400 dates x 100 columns)", "days"},
         {{"days", "400"}},
         "Number of dates: at most 36,600 dates x columns in one request (asked 400 dates x 100 columns)"},
        {{"the default method of tables and charts: 0999-01-01 is before 1000, or give --method classic", "start"},
         {{"start", "0999-01-01"}},
         "First date: the default method of tables and charts: 0999-01-01 is before 1000, or choose the classic "
         "method"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageMessage(c.bad, c.fields), c.page) << c.bad.message;
}

TEST(PageWords, TheNumberOfDatesWithinThePagesCap)
{
    // An empty result means accepted, so each refusal is compared in full. A letter or a minus
    // sign makes the text no whole number.
    EXPECT_EQ(DaysRefusal("a7"), "Number of dates: 'a7' is not a whole number; 1 to 36,600");
    EXPECT_EQ(DaysRefusal("-3"), "Number of dates: '-3' is not a whole number; 1 to 36,600");
    // All digits, so it passes as a number and is refused for its value, zero.
    EXPECT_EQ(DaysRefusal("000"), "Number of dates: '000' is fewer than one date; 1 to 36,600");
    EXPECT_EQ(DaysRefusal("36601"), "Number of dates: '36601' is more dates than the page shows at once; 1 to 36,600");
    // Twenty nines exceed an unsigned 64-bit integer, yet the answer must still be "more dates",
    // not a wrapped value.
    EXPECT_EQ(DaysRefusal("99999999999999999999"),
              "Number of dates: '99999999999999999999' is more dates than the page shows at once; 1 to 36,600");
    // The cap itself is accepted; 36601 above is the first count refused.
    EXPECT_EQ(DaysRefusal("36600"), "");
    // Leading zeros don't matter: this is seven dates.
    EXPECT_EQ(DaysRefusal("007"), "");
}

TEST(PageWords, OnlyLongRunsOfDigitsOutsideQuotesAreGrouped)
{
    // Four digits stay as they are and five are grouped, but the five decimals of 44.43219 are
    // left alone.
    EXPECT_EQ(PlainNumbers("1 to 23936779 dates, 9000 m, 44.43219N, UT+10000"),
              "1 to 23,936,779 dates, 9000 m, 44.43219N, UT+10,000");
    // The apostrophe in "Sun's" must not count as an opening quote, or 100000 would stay
    // ungrouped.
    EXPECT_EQ(PlainNumbers("got '123456', the Sun's 100000"), "got '123456', the Sun's 100,000");
}

}  // namespace
}  // namespace pe
