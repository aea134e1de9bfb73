/*
 * Checks the helpers that turn values into output text: escaping for JSON and markup, coordinates
 * with hemisphere letters, and the names of months and bodies. The first two tests run tables of
 * cases, the last makes direct calls. Results are compared exactly, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/text.hpp"

namespace pe {
namespace {

// Texts as JSON and markup write them; bytes of no UTF-8 character (a stray
// continuation, an overlong form, a surrogate, a sequence cut short) stand as
// U+FFFD in JSON, which is UTF-8 throughout.
TEST(Text, EscapedForJsonAndMarkup)
{
    struct Case {
        // std::string, so that a text can hold a NUL; the last case passes its length, 3, for that
        // reason.
        std::string text, json, markup;
        bool utf8;
    };
    const Case cases[] = {
        {"Europe/Bucharest", "Europe/Bucharest", "Europe/Bucharest", true},
        {"a\"b\\c", "a\\\"b\\\\c", "a&quot;b\\c", true},
        {"<i>&\n\x01", "<i>&\\u000a\\u0001", "&lt;i&gt;&amp;\n\x01", true},
        {"\xc8\x9b \xe2\x80\xb2 \xf0\x9f\x8c\x99", "\xc8\x9b \xe2\x80\xb2 \xf0\x9f\x8c\x99",
         "\xc8\x9b \xe2\x80\xb2 \xf0\x9f\x8c\x99", true},
        {"a\x80\xc0\xaf\xed\xa0\x80", "a\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd", "a\x80\xc0\xaf\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd", "\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"S\xc3", "S\\ufffd", "S\xc3", false},                                             // cut short
        {std::string("a\0b", 3), "a\\u0000b", std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonText(c.text), c.json) << c.text;
        EXPECT_EQ(JsonString(c.text), '"' + c.json + '"') << c.text;
        EXPECT_EQ(MarkupText(c.text), c.markup) << c.text;
        // Needing an escape is not the same as being bad UTF-8: U+0000 and U+0001 are escaped in
        // JSON, yet their texts count as valid.
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
    }
}

TEST(Text, CoordinatesInDegreesWithTheirHemispheres)
{
    struct Case {
        double degrees;
        Axis axis;
        DegreeStyle style;
        const char* text;
    };
    // The sign becomes the letter and the number is rounded to four decimals: -74.00597 gives
    // 74.0060W. Zero takes E, the letter of the positive side.
    const Case cases[] = {
        {46.7667, Axis::Latitude, DegreeStyle::Typed, "46.7667N"},
        {-33.87, Axis::Latitude, DegreeStyle::Spaced, "33.8700 S"},
        {23.6, Axis::Longitude, DegreeStyle::Marked, "23.6000\u00b0 E"},
        {-74.00597, Axis::Longitude, DegreeStyle::Typed, "74.0060W"},
        {0.0, Axis::Longitude, DegreeStyle::Spaced, "0.0000 E"},
        {180.0, Axis::Longitude, DegreeStyle::Marked, "180.0000\u00b0 E"},
    };
    for (const Case& c : cases) EXPECT_EQ(CoordinateText(c.degrees, c.axis, c.style), c.text) << c.degrees;
}

TEST(Text, MonthsAndBodies)
{
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(ShortMonthName(9), "Sep");
    // Months count from 1, so 13 is the first number past December and must throw.
    EXPECT_THROW(MonthName(13), std::out_of_range);
    EXPECT_EQ(BodyTitle(Body::Mercury), "Mercury");
    EXPECT_EQ(BodyTitle(Body::Moon), "Moon");
    EXPECT_EQ(Capitalised("civil dusk"), "Civil dusk");
    // An empty text has no first letter to raise and comes back empty.
    EXPECT_EQ(Capitalised(""), "");
}

}  // namespace
}  // namespace pe
