/*
 * Checks the classic result lines: the split of decimal hours into hours and minutes, the
 * fixed-width text built from them, and its delivery to file and console. The format and write
 * functions take hours and minutes already split. RecordingSink stands in for the real outputs and
 * keeps the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/output.hpp"

namespace pe {
namespace {

// The minutes are rounded after the hour is cut off, with no carry: 7.9999 gives 59.994 minutes
// and so 7 h 60. Halves go to the even minute, 22.5 to 22 and 7.5 to 8. For -0.25 the hour is 0
// and the minutes carry the sign.
TEST(SplitHours, TruncatesHoursAndRoundsMinutesHalfToEven)
{
    const struct {
        long double value;
        int hours, minutes;
    } cases[] = {
        {7.9999L, 7, 60}, {5.375L, 5, 22}, {5.125L, 5, 8}, {23.98L, 23, 59},
        {0.05L, 0, 3},    {1000.0L, 1000, 0}, {-0.25L, 0, -15}, {19.1465L, 19, 9},
    };
    for (const auto& c : cases) {
        // Starts from -1, which no case expects, so an output that is never set shows up.
        Int16 h = -1, m = -1;
        SplitHours(c.value, h, m);
        EXPECT_EQ(h, c.hours) << static_cast<double>(c.value);
        EXPECT_EQ(m, c.minutes) << static_cast<double>(c.value);
    }
}

// The name is right-aligned in 7 characters, day, month, hours and minutes in 2, the year in 4. A
// value too wide for its field, such as 1000 hours or year -4000, lengthens the line and is not
// cut.
TEST(FormatEventLine, FieldWidthsAndLengths)
{
    EXPECT_EQ(FormatEventLine(1, 1, 2000, MeridianTransit, 19, 9, "Jupiter"),
              "Jupiter trecere la meridian  1. 1.2000 :   19  9");
    EXPECT_EQ(FormatEventLine(5, 3, 2024, Rising, 6, 42, "Venus"), "  Venus rasarit  5. 3.2024 :    6 42");
    EXPECT_EQ(FormatEventLine(31, 12, 1999, Setting, 23, 59, "Marte"), "  Marte apus 31.12.1999 :   23 59");
    EXPECT_EQ(FormatEventLine(2, 2, 2000, Rising, 1000, 0, "Saturn"), " Saturn rasarit  2. 2.2000 :   1000  0");
    EXPECT_EQ(FormatEventLine(2, 2, 2000, Rising, 0, -15, "Neptun"), " Neptun rasarit  2. 2.2000 :    0 -15");
    EXPECT_EQ(FormatEventLine(2, 2, 999, Rising, 1, 1, ""), "        rasarit  2. 2. 999 :    1  1");
    EXPECT_EQ(FormatEventLine(2, 2, -4000, Rising, 1, 1, "Mercur"), " Mercur rasarit  2. 2.-4000 :    1  1");
    EXPECT_EQ(FormatEventPairLine(1, 1, 2000, Setting, 0, 3, 23, 59, "Uranus"),
              " Uranus apus  1. 1.2000 :    0  3 ; 23 59");

    // The lengths differ only by the word for the phenomenon: 29 characters plus 7, 4 or 19. A
    // second time adds 8, as in " ; 23 59".
    const struct {
        EventKind kind;
        std::size_t single;
    } lengths[] = {{Rising, 36}, {Setting, 33}, {MeridianTransit, 48}};
    for (const auto& l : lengths) {
        EXPECT_EQ(FormatEventLine(12, 10, 2026, l.kind, 5, 7, "Venus").size(), l.single);
        EXPECT_EQ(FormatEventPairLine(12, 10, 2026, l.kind, 5, 7, 23, 59, "Venus").size(), l.single + 8);
    }
}

// Records what reaches the file and the console, in order.
class RecordingSink : public ResultLineSink {
public:
    std::vector<std::string> events;
    // The view is copied into a string, so the record does not depend on the caller's buffer.
    void WriteFileLine(std::string_view line) override { events.push_back("file:" + std::string(line)); }
    void WriteConsoleLine(std::string_view line) override { events.push_back("console:" + std::string(line)); }
};

TEST(WriteEventLine, FileBeforeConsoleAndNoFileLineWithoutAPhenomenon)
{
    RecordingSink sink;
    WriteEventLine(1, 1, 2000, MeridianTransit, 19, 9, "Jupiter", sink);
    WriteEventPairLine(1, 1, 2000, Rising, 0, 3, 23, 59, "Venus", sink);
    // Kind 4 matches no phenomenon, so the word is left empty and the line goes to the console
    // only.
    WriteEventLine(1, 1, 2000, 4, 1, 2, "Venus", sink);
    const std::vector<std::string> expected = {
        "file:Jupiter trecere la meridian  1. 1.2000 :   19  9",
        "console:Jupiter trecere la meridian  1. 1.2000 :   19  9",
        "file:  Venus rasarit  1. 1.2000 :    0  3 ; 23 59",
        "console:  Venus rasarit  1. 1.2000 :    0  3 ; 23 59",
        "console:  Venus   1. 1.2000 :    1  2",
    };
    EXPECT_EQ(sink.events, expected);
}

}  // namespace
}  // namespace pe
