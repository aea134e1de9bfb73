// The phenomena's rows and the methods that search them: each row a method
// supports is searched by it, each row it does not is refused by it (never
// taken for a horizon crossing), and every phenomenon has a method for each
// of its bodies.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/event_names.hpp"
#include "dating/local_zone.hpp"
#include "run/method_choice.hpp"

namespace pe {
namespace {

constexpr DayNumber Day2027March1 = 2461466;

TEST(PhenomenonRows, EveryMethodSearchesWhatItSupportsAndRefusesTheRest)
{
    GeoSite site;
    site.latitude = 44.4323L;
    site.longitude = 26.1063L;
    for (MethodKind kind : MethodKinds) {
        for (const PhenomenonRow& row : PhenomenonRows) {
            for (Body body : AllBodies) {
                // A fresh method per column: a method is asked for its spans in time order.
                const auto method = MakeSearchMethod(kind, site);
                const std::string what = std::string(method->Name()) + " " + std::string(BodyName(body)) + " " +
                                         std::string(row.name);
                const UtInstant from{Day2027March1, 0}, to{Day2027March1 + 32, 0};
                if (!method->Supports(body, row.event)) {
                    EXPECT_THROW(method->Search(body, row.event, from, to), std::invalid_argument) << what;
                    continue;
                }
                EXPECT_TRUE(BelongsTo(row.event, body)) << what;
                const SpanEvents found = method->Search(body, row.event, from, to);
                // A month holds each day's phenomenon of a body (none stays
                // up or down here at 44° N) and each phase of the Moon; the
                // year's phenomena may fall outside it.
                const bool daily = row.search == SearchKind::HorizonCrossing ||
                                   row.search == SearchKind::UpperTransit || row.search == SearchKind::LowerTransit;
                if (daily || IsMoonPhase(row.event)) {
                    EXPECT_FALSE(found.instants.empty()) << what;
                }
                for (const UtInstant& t : found.instants) {
                    EXPECT_GE(HoursBetween(from, t), 0) << what;
                    EXPECT_GT(HoursBetween(t, to), 0) << what;
                }
            }
        }
    }
}

TEST(PhenomenonRows, EachBodyOfAPhenomenonHasAMethodForIt)
{
    for (const PhenomenonRow& row : PhenomenonRows)
        for (Body body : AllBodies)
            if (row.owners.Has(body)) {
                EXPECT_NE(MethodFor(body, row.event), "") << row.name << " " << BodyName(body);
            }
}

TEST(PhenomenonRows, BodySetsReadAsPeopleSayThem)
{
    const struct {
        BodySet set;
        const char* text;
        const char* words;
    } cases[] = {
        {BodySet::Every(), "every body", "mercury,venus,mars,jupiter,saturn,uranus,neptune,sun,moon"},
        {BodySet::Of({Body::Sun}), "the Sun", "sun"},
        {BodySet::Of({Body::Mercury, Body::Venus}), "Mercury and Venus", "mercury,venus"},
        {BodySet::Range(Body::Mars, Body::Neptune), "Mars to Neptune", "mars,jupiter,saturn,uranus,neptune"},
        {BodySet::Of({Body::Mercury, Body::Mars, Body::Jupiter, Body::Saturn, Body::Moon}),
         "Mercury, Mars to Saturn and the Moon", "mercury,mars,jupiter,saturn,moon"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BodySetText(c.set), c.text);
        EXPECT_EQ(BodySetWords(c.set), c.words);
    }
}

TEST(PhenomenonRows, TheDayOrderAndTheClassicNumbers)
{
    std::string order;
    for (Phenomenon e : InDayOrder())
        if (RowOf(e).inAll) order += std::string(PhenomenonName(e)) + " ";
    EXPECT_EQ(order, "dawn nautical-dawn civil-dawn rise transit set civil-dusk nautical-dusk dusk ");
    EXPECT_EQ(PhenomenonOfClassicLine(Rising), Phenomenon::Rise);
    EXPECT_EQ(PhenomenonOfClassicLine(Setting), Phenomenon::Set);
    EXPECT_EQ(PhenomenonOfClassicLine(MeridianTransit), Phenomenon::Transit);
    EXPECT_EQ(PhenomenonOfClassicLine(0), std::nullopt);
}

}  // namespace
}  // namespace pe
