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

// Each endpoint takes the options the option table gives it a role for:
// TT - UT for both, the table's width for the events alone, the files and
// the process's threads for neither.
TEST(QueryOf, TakesTheParametersOfTheOptionTable)
{
    const Gazetteer none({});
    const GazetteerSource gazetteer = [&]() -> const Gazetteer& { return none; };
    const QueryParams site = {{"start", "2027-03-15"}, {"zone", "2"}};
    const auto with = [&site](const char* name, const char* value) {
        QueryParams params = site;
        params.emplace(name, value);
        return params;
    };
    const auto events = [&](const char* name, const char* value) {
        QueryParams params = with(name, value);
        params.insert({{"planet", "mars"}, {"event", "rise"}, {"days", "2"}});
        return params;
    };
    EXPECT_EQ(EventsQueryOf(events("delta-t", "69.2"), gazetteer).request.sky.deltaTSeconds, 69.2);
    EXPECT_EQ(TonightQueryOf(with("delta-t", "69.2"), gazetteer).request.sky.deltaTSeconds, 69.2);
    QueryParams table = events("width", "60");
    table.emplace("format", "table");
    EXPECT_EQ(EventsQueryOf(table, gazetteer).request.width, 60);
    const auto refusal = [](const auto& query) {
        try {
            query();
        } catch (const BadParameter& bad) {
            return bad.parameter + ": " + bad.message;
        }
        return std::string();
    };
    EXPECT_EQ(refusal([&] { TonightQueryOf(with("width", "60"), gazetteer); }), "width: unknown parameter 'width'");
    for (const char* name : {"output", "chart", "sites", "dir", "jobs", "quiet", "tonight", "find-place"}) {
        EXPECT_EQ(refusal([&] { EventsQueryOf(events(name, "x"), gazetteer); }),
                  std::string(name) + ": unknown parameter '" + name + "'");
        EXPECT_EQ(refusal([&] { TonightQueryOf(with(name, "x"), gazetteer); }),
                  std::string(name) + ": unknown parameter '" + name + "'");
    }
    // Taken so that the checks refuse them in the command line's words.
    EXPECT_EQ(refusal([&] { EventsQueryOf(events("min-altitude", "5"), gazetteer); }),
              "min-altitude: --min-altitude, --sun-altitude: for --tonight only");
    EXPECT_EQ(refusal([&] { TonightQueryOf(with("days", "3"), gazetteer); }),
              "days: --tonight: one night (not with --days or --end)");
}

}  // namespace
}  // namespace pe
