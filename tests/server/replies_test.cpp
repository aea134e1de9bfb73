#include <gtest/gtest.h>

#include <string>

#include "gazetteer/gazetteer.hpp"
#include "server/query_request.hpp"
#include "server/replies.hpp"

namespace pe {
namespace {

// The service's site is in degrees, whichever way it was given: a place, the
// degrees of lat and lon, or the classic longitude in hours.
TEST(EventsReply, TheSiteInDegrees)
{
    const Gazetteer cities = LoadGeoNamesGazetteer();
    const struct {
        QueryParams site;
        std::string json;
    } cases[] = {
        {{{"place", "Cluj-Napoca"}}, "\"site\":{\"name\":\"Cluj-Napoca, Romania\",\"latitude\":46.76667,\"longitude\":23.6},"},
        {{{"lat", "33.87S"}, {"lon", "151.21E"}, {"zone", "10"}}, "\"site\":{\"name\":null,\"latitude\":-33.87,\"longitude\":151.21},"},
        {{{"latitude", "44.4139"}, {"longitude", "1.7397541"}, {"zone", "2"}},
         "\"site\":{\"name\":null,\"latitude\":44.4139,\"longitude\":26.0963115},"},
    };
    for (const auto& c : cases) {
        QueryParams params = {{"planet", "mars"}, {"event", "rise"}, {"start", "2027-01-01"}, {"days", "1"}};
        params.insert(c.site.begin(), c.site.end());
        const Reply reply = EventsReply(EventsQueryOf(params, [&]() -> const Gazetteer& { return cities; }));
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_NE(reply.body.find(c.json), std::string::npos) << reply.body.substr(0, 200);
    }
}

}  // namespace
}  // namespace pe
