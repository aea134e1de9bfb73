#include <gtest/gtest.h>

#include <sstream>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Row;

// A date of two events in one column, one of a body up all day, one without
// the event, and a date on which the clocks change: each cell is the CSV's
// local times, in the column of its body and phenomenon.
TEST(HtmlTableWriter, OneLinePerDateOneCellPerColumnWithTheCsvTimes)
{
    const CivilDate first{24, 10, 2026}, second{25, 10, 2026};
    const std::vector<Column> columns = {{Body::Moon, Phenomenon::Transit}, {Body::Sun, Phenomenon::Rise},
                                         {Body::Mars, Phenomenon::Set}};
    std::ostringstream out;
    const auto writer = MakeHtmlTableWriter(out);
    TableHeading heading;
    heading.columns = columns;
    writer->Begin(heading);
    writer->BeginDate(DateSpan{DayNumberOfDate(first), first, 10800, 10800});
    // Two rows for one body and phenomenon on one date share a cell, split by a line break in the
    // order they were sent.
    writer->Row(Row(first, Body::Moon, Phenomenon::Transit, DayState::Event, 0.5L, 10800));
    writer->Row(Row(first, Body::Moon, Phenomenon::Transit, DayState::Event, 20.75L, 10800));
    writer->Row(Row(first, Body::Sun, Phenomenon::Rise, DayState::Up, 0, 10800));
    writer->Row(Row(first, Body::Mars, Phenomenon::Set, DayState::None, 0, 10800));
    // The two offsets differ, which brings the marker into the offset cell; the cell shows the
    // first of them, +03:00.
    writer->BeginDate(DateSpan{DayNumberOfDate(second), second, 10800, 7200});
    writer->Row(Row(second, Body::Moon, Phenomenon::Transit, DayState::Down, 0, 10800));
    // After the change the row's own offset counts: 4.5 plus 2 hours is 06:30:00, not the 07:30:00
    // that the date's first offset would give.
    writer->Row(Row(second, Body::Sun, Phenomenon::Rise, DayState::Event, 4.5L, 7200));
    writer->Row(Row(second, Body::Mars, Phenomenon::Set, DayState::Event, 12.0L, 7200));
    writer->End();

    EXPECT_EQ(out.str(),
              "<table>\n<thead><tr><th scope=\"col\">Date</th><th scope=\"col\">UTC offset</th>"
              "<th scope=\"col\">Moon transit</th><th scope=\"col\">Sun rise</th><th scope=\"col\">Mars set</th>"
              "</tr></thead>\n<tbody>\n"
              "<tr><th scope=\"row\">2026-10-24</th><td>+03:00</td><td>03:30:00<br>23:45:00</td>"
              "<td>up all day</td><td>none</td></tr>\n"
              "<tr><th scope=\"row\">2026-10-25</th><td>+03:00 <abbr title=\"the clocks change on this date\">*"
              "</abbr></td><td>down all day</td><td>06:30:00</td><td>14:00:00</td></tr>\n"
              "</tbody>\n</table>\n");
}

// The headings name the body and the phenomenon as people say them; a
// phase of the Moon is its own name.
TEST(HtmlTableWriter, HeadingsForPeople)
{
    struct Case {
        Body body;
        Phenomenon event;
        const char* heading;
    };
    const Case cases[] = {{Body::Sun, Phenomenon::CivilDusk, "Sun civil dusk"},
                          {Body::Sun, Phenomenon::NauticalDawn, "Sun nautical dawn"},
                          {Body::Jupiter, Phenomenon::LowerTransit, "Jupiter lower transit"},
                          {Body::Mars, Phenomenon::Rise, "Mars rise"},
                          {Body::Moon, Phenomenon::FullMoon, "Full Moon"},
                          {Body::Moon, Phenomenon::LastQuarter, "Last quarter"}};
    // A fresh stream and writer for each case keep the headings apart. The search includes the
    // tags around the heading, so extra words such as the body's name before a phase would fail.
    for (const Case& c : cases) {
        std::ostringstream out;
        const auto writer = MakeHtmlTableWriter(out);
        TableHeading heading;
        heading.columns = {Column{c.body, c.event}};
        writer->Begin(heading);
        writer->End();
        EXPECT_NE(out.str().find(std::string("<th scope=\"col\">") + c.heading + "</th>"), std::string::npos)
            << out.str();
    }
}

}  // namespace
}  // namespace pe
