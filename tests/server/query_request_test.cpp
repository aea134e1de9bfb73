#include <gtest/gtest.h>

#include "output/row_writer.hpp"
#include "server/page.hpp"
#include "server/query_request.hpp"
#include "server/replies.hpp"

namespace pe {
namespace {

// Texts a request may carry, as a query string writes them (their JSON and
// markup escapes are the shared text helpers', tested with them).
TEST(ServerTexts, EscapedForQueries)
{
    struct Case {
        std::string text, query;
    };
    const Case cases[] = {
        {"Europe/Bucharest", "x=Europe%2FBucharest"},
        {"a\"b\\c", "x=a%22b%5Cc"},
        {"<i>&\n\x01", "x=%3Ci%3E%26%0A%01"},
        {"2026-12-24 ~_.", "x=2026-12-24%20~_."},
        {"\xc8\x9b", "x=%C8%9B"},
        {"a\x80\xc0\xaf\xed\xa0\x80", "x=a%80%C0%AF%ED%A0%80"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryString({{"x", c.text}}), c.query) << c.text;
}

// A form sends a check box per item and its empty fields: the lists are
// joined, an empty value is no value, of the others the last counts.
TEST(EventsQueryOf, ListsJoinedEmptyFieldsIgnoredTheLastValueCounts)
{
    const Gazetteer none({});
    const EventsQuery q = EventsQueryOf({{"planet", "mars"},
                                         {"planet", "sun,venus"},
                                         {"event", "rise"},
                                         {"event", "set"},
                                         {"latitude", ""},
                                         {"start", ""},
                                         {"zone", "3"},
                                         {"zone", "5"},
                                         {"days", "10"},
                                         {"format", "csv"}},
                                        [&]() -> const Gazetteer& { return none; });
    EXPECT_EQ(q.request.bodies, (std::vector<Body>{Body::Mars, Body::Sun, Body::Venus}));
    EXPECT_EQ(q.request.events, (std::vector<Phenomenon>{Phenomenon::Rise, Phenomenon::Set}));
    EXPECT_EQ(q.request.site.timeZone, 5);
    EXPECT_NEAR(static_cast<double>(q.request.site.latitude), 44.4139, 1e-9);
    EXPECT_EQ(q.request.days, 10);
    EXPECT_EQ(q.request.jobs, 1);
    EXPECT_EQ(q.format, OutputFormat::Csv);
    EXPECT_EQ(q.cells, 60);
    EXPECT_TRUE(q.request.output.empty());
}

// A night's query is a --tonight request of one date, with the sky options;
// its chart is the chart alone, with no file.
TEST(TonightQueryOf, OneNightItsFormatAndTheSky)
{
    const Gazetteer none({});
    const GazetteerSource gazetteer = [&]() -> const Gazetteer& { return none; };
    struct Case {
        const char* format;
        OutputFormat reply;
        bool chart;
    };
    const Case cases[] = {{"", OutputFormat::Json, false},
                          {"table", OutputFormat::Table, false},
                          {"svg", OutputFormat::Svg, true}};
    for (const Case& c : cases) {
        const TonightQuery q = TonightQueryOf(
            {{"start", "2027-03-15"}, {"zone", "2"}, {"elevation", "250"}, {"min-altitude", "15"}, {"format", c.format}},
            gazetteer);
        EXPECT_TRUE(q.request.tonight) << c.format;
        EXPECT_EQ(q.format, c.reply) << c.format;
        EXPECT_EQ(q.request.format, c.reply) << c.format;
        EXPECT_EQ(q.request.chart.empty(), !c.chart) << c.format;
        EXPECT_EQ(q.request.days, 1);
        EXPECT_EQ(q.request.start.day, 15);
        EXPECT_EQ(q.request.sky.elevationMetres, 250);
        EXPECT_EQ(q.request.minAltitude, 15);
        EXPECT_TRUE(q.request.output.empty());
    }
}

}  // namespace
}  // namespace pe
