#include <gtest/gtest.h>

#include "server/page.hpp"
#include "server/query_string.hpp"

namespace pe {
namespace {

// A query as a form and a hand send it: every pair kept in order, the
// first '=' splits, the escapes decoded after the split.
TEST(ParseQuery, TheFormRulesEveryPairInOrder)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* query;
        Pairs pairs;
    };
    const Case cases[] = {
        {"days=5&days=7&days=5", {{"days", "5"}, {"days", "7"}, {"days", "5"}}},
        {"place=Paris=London", {{"place", "Paris=London"}}},
        {"place=New+York&tz=America%2FNew_York", {{"place", "New York"}, {"tz", "America/New_York"}}},
        {"a%3Db=c%26d", {{"a=b", "c&d"}}},
        {"&&x&=1&y=", {{"", "1"}, {"x", ""}, {"y", ""}}},
        {"q=100%&r=%4&s=%zz%41", {{"q", "100%"}, {"r", "%4"}, {"s", "%zzA"}}},
        {"q=%00%0a", {{"q", std::string("\0\n", 2)}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QueryParams params = ParseQuery(c.query);
        // By name, and the pairs of one name in the order given.
        EXPECT_EQ(Pairs(params.begin(), params.end()), c.pairs) << c.query;
    }
    EXPECT_EQ(PercentDecoded("/api%2Fevents+x%"), "/api/events+x%");
}

// What the page writes into its links is read back as it was.
TEST(ParseQuery, ReadsBackThePagesQueryString)
{
    const std::string texts[] = {"Europe/Bucharest", "a\"b\\c&d=e", "<i>&\n\x01 +", "\xc8\x9b"};
    for (const std::string& text : texts) {
        const QueryParams params = ParseQuery(QueryString({{"x", text}}));
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params.begin()->second, text);
    }
}

}  // namespace
}  // namespace pe
