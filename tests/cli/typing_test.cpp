#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/bad_option.hpp"
#include "cli/options.hpp"

namespace pe {
namespace {

std::string RefusalOf(const std::vector<std::string>& args)
{
    try {
        ParseOptions(args);
    } catch (const BadOption& bad) {
        return bad.message;
    }
    return "";
}

// Values as people type them: a unit after the number, blanks around it.
TEST(Typing, AUnitAfterTheNumberIsTaken)
{
    EXPECT_EQ(ParseOptions({"--elevation", "4205m"}).request.sky.elevationMetres, 4205);
    EXPECT_EQ(ParseOptions({"--elevation", "4205 m"}).request.sky.elevationMetres, 4205);
    EXPECT_EQ(ParseOptions({"--elevation", " 12.5 metres"}).request.sky.elevationMetres, 12.5);
    EXPECT_EQ(ParseOptions({"--horizon", "5\xC2\xB0"}).request.sky.horizonDegrees, 5);
    EXPECT_EQ(ParseOptions({"--pressure", "870 hPa"}).request.sky.pressureHpa, 870);
    EXPECT_EQ(ParseOptions({"--temperature", "-8\xC2\xB0" "C"}).request.sky.temperatureCelsius, -8);
    EXPECT_EQ(ParseOptions({"--sun-altitude", "-6 deg"}).request.sunAltitude, -6);
    // Another unit, or a unit inside a word, is no value.
    EXPECT_EQ(RefusalOf({"--elevation", "4km"}), "--elevation: expected metres from 0 to 9000, got '4km'");
    EXPECT_EQ(RefusalOf({"--elevation", "m"}), "--elevation: expected metres from 0 to 9000, got 'm'");
}

// A name a typing error or two away is named; a body's phenomenon written as
// one word (sunrise) is told the way it is asked for.
TEST(Typing, AMistypedNameIsAnsweredWithTheClosest)
{
    const struct {
        std::vector<std::string> args;
        const char* hint;  // the end of the message
    } cases[] = {
        {{"--planet", "satrun"}, "got 'satrun' (did you mean saturn?)"},
        {{"--planet", "mars,jupyter"}, "got 'mars,jupyter' (did you mean jupiter?)"},
        {{"--planet", "pluto"}, "got 'pluto'"},
        {{"--event", "sunrise"}, "got 'sunrise' (did you mean --planet sun --event rise?)"},
        {{"--event", "sunset"}, "got 'sunset' (did you mean --planet sun --event set?)"},
        {{"--event", "moonrise"}, "got 'moonrise' (did you mean --planet moon --event rise?)"},
        {{"--event", "rise,tranzit"}, "got 'rise,tranzit' (did you mean transit?)"},
        {{"--event", "noon"}, "got 'noon'"},
    };
    for (const auto& c : cases) {
        const std::string message = RefusalOf(c.args);
        const std::string hint = c.hint;
        ASSERT_GE(message.size(), hint.size()) << c.args[1];
        EXPECT_EQ(message.substr(message.size() - hint.size()), hint) << message;
    }
}

}  // namespace
}  // namespace pe
