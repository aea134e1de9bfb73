// The option table's rows: each has its help, each range is the one its
// parser keeps, and the help names every word the parsers take.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/bad_option.hpp"
#include "cli/help.hpp"
#include "cli/options.hpp"
#include "cli/values.hpp"
#include "output/formats.hpp"

namespace pe {
namespace {

// The words of a text: runs of letters, digits and dashes.
std::set<std::string> Words(const std::string& text)
{
    std::set<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') word += c;
        else if (!word.empty()) words.insert(std::exchange(word, std::string()));
    }
    return words;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The message of ParseOptions for args, or "" when it takes them.
std::string Refusal(const std::vector<std::string>& args)
{
    try {
        ParseOptions(args);
    } catch (const BadOption& bad) {
        return bad.message;
    }
    return "";
}

// Every row is in the help: a text, the name of its value (a flag has none;
// --tonight's value is optional), and its range's bounds in place of the
// marks that stand for them.
TEST(OptionTable, EveryRowHasItsHelpTextAndItsValuesName)
{
    for (const OptionRow& row : OptionTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(std::string(row.help), "") << "--" << row.name << " has no help text";
        EXPECT_EQ(*row.metavar != '\0',
                  row.takesValue || std::string(row.name) == "tonight" || std::string(row.name) == "phenomena");
        const std::string help = OptionHelp(row);
        EXPECT_EQ(help.find('{'), std::string::npos) << help;
        EXPECT_NE(UsageText().find(help), std::string::npos) << help;
    }
}

// Each range is the parser's: its bounds are taken and a step beyond either
// is refused with the range's own words ("expected metres from 0 to 9000").
TEST(OptionTable, EveryRangeIsTheOneItsParserKeeps)
{
    int ranged = 0;
    for (const OptionRow& row : OptionTable()) {
        if (row.range == nullptr) continue;
        ++ranged;
        const std::string option = std::string("--") + row.name;
        SCOPED_TRACE(option);
        const OptionRange& range = *row.range;
        EXPECT_EQ(Refusal({option, Number(range.low)}), "");
        EXPECT_EQ(Refusal({option, Number(range.high)}), "");
        for (const double beyond : {range.low - 1, range.high + 1}) {
            const std::string message = Refusal({option, Number(beyond)});
            EXPECT_EQ(message.rfind(option + ": expected " + RangeText(range), 0), 0u) << message;
        }
    }
    EXPECT_GT(ranged, 0);
}

// The help lists every word --planet and --event take and every format
// --format takes, so that a new body, phenomenon or format is documented.
TEST(OptionTable, TheHelpNamesEveryBodyPhenomenonAndFormat)
{
    const auto help = [](const char* name) { return Words(OptionHelp(*FindOption(name))); };
    const std::set<std::string> planet = help("planet"), event = help("event"), format = help("format");
    for (const std::string& word : BodyOptionWords()) EXPECT_TRUE(planet.count(word)) << word;
    for (const std::string& word : EventOptionWords()) EXPECT_TRUE(event.count(word)) << word;
    const std::set<std::string> listed = help("phenomena");
    for (const ListedGroup& g : ListedGroups()) EXPECT_TRUE(listed.count(std::string(g.word))) << g.word;
    for (const FormatRow& row : FormatTable()) {
        if (!row.option) continue;
        EXPECT_TRUE(format.count(std::string(row.name))) << row.name;
    }
}

}  // namespace
}  // namespace pe
