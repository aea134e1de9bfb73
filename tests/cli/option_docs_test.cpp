// The shell completions and the manual page against the program's tables:
// every option row in each and nothing more, and the completions' bodies,
// phenomena and formats the words the parsers take.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/option_range.hpp"
#include "cli/options.hpp"
#include "cli/values.hpp"
#include "output/formats.hpp"

namespace pe {
namespace {

using Words = std::set<std::string>;

std::string Read(const std::string& path)
{
    std::ifstream in(std::string(PE_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

Words Split(const std::string& text)
{
    std::istringstream in(text);
    Words words;
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

// The text between the first `begin` and the next `end` after it.
std::string Between(const std::string& text, const std::string& begin, const std::string& end)
{
    const std::size_t from = text.find(begin);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no '" << begin << "'";
        return "";
    }
    const std::size_t start = from + begin.size();
    return text.substr(start, text.find(end, start) - start);
}

// What `got` lacks of `want` and holds besides: "" when they are the same.
std::string Difference(const Words& got, const Words& want)
{
    std::string missing, extra;
    for (const std::string& w : want)
        if (!got.count(w)) missing += " " + w;
    for (const std::string& w : got)
        if (!want.count(w)) extra += " " + w;
    if (!missing.empty()) missing = "missing" + missing;
    if (!extra.empty()) extra = (missing.empty() ? "extra" : "; extra") + extra;
    return missing + extra;
}

// Every option of the table, as "--name".
Words OptionNames()
{
    Words names;
    for (const OptionRow& row : OptionTable()) names.insert(std::string("--") + row.name);
    return names;
}

Words OfVector(const std::vector<std::string>& words) { return Words(words.begin(), words.end()); }

Words FormatOptionWords()
{
    Words names;
    for (const FormatRow& row : FormatTable())
        if (row.option) names.insert(std::string(row.name));
    return names;
}

TEST(Completions, BashOffersEveryOptionAndTheProgramsWords)
{
    const std::string script = Read("completion/planet-events.bash");
    EXPECT_EQ(Difference(Split(Between(script, "_planet_events_options=\"", "\"")), OptionNames()), "");
    EXPECT_EQ(Difference(Split(Between(script, "--planet) words=\"", "\"")), OfVector(BodyOptionWords())), "");
    EXPECT_EQ(Difference(Split(Between(script, "--event) words=\"", "\"")), OfVector(EventOptionWords())), "");
    EXPECT_EQ(Difference(Split(Between(script, "--format) words=\"", "\"")), FormatOptionWords()), "");
    EXPECT_EQ(Difference(Split(Between(script, "--layout) words=\"", "\"")), (Words{"long", "wide"})), "");
    EXPECT_EQ(Difference(Split(Between(script, "--method) words=\"", "\"")), (Words{"classic", "accurate"})), "");
}

TEST(Completions, ZshOffersEveryOptionAndTheProgramsWords)
{
    const std::string script = Read("completion/_planet-events");
    // The run's options: the _arguments after the bodies and phenomena
    // (the serve command's come before them).
    const std::string run = script.substr(script.find("local -a bodies events"));
    Words options;
    const std::regex entry(R"('(--[a-z-]+)[=\[])");
    for (auto m = std::sregex_iterator(run.begin(), run.end(), entry); m != std::sregex_iterator(); ++m)
        options.insert((*m)[1]);
    EXPECT_EQ(Difference(options, OptionNames()), "");
    EXPECT_EQ(Difference(Split(Between(run, "bodies=(", ")")), OfVector(BodyOptionWords())), "");
    EXPECT_EQ(Difference(Split(Between(run, "events=(", ")")), OfVector(EventOptionWords())), "");
    EXPECT_EQ(Difference(Split(Between(run, ":format:(", ")")), FormatOptionWords()), "");
    EXPECT_EQ(Difference(Split(Between(run, ":layout:(", ")")), (Words{"long", "wide"})), "");
    EXPECT_EQ(Difference(Split(Between(run, ":method:(", ")")), (Words{"classic", "accurate"})), "");
}

// The manual page's entries under OPTIONS (".TP" then ".BI \-\-name ..."),
// by name, with their text; roff's "\-" read as a dash.
std::map<std::string, std::string> ManEntries(const std::string& section)
{
    std::map<std::string, std::string> entries;
    const std::regex head(R"(^\.(B|BI|BR) \\-\\-([a-z\\-]+))");
    std::istringstream in(section);
    std::string line, current;
    bool afterTp = false;
    for (; std::getline(in, line); afterTp = line == ".TP") {
        std::smatch m;
        if (afterTp && std::regex_search(line, m, head)) {
            current = "--" + std::regex_replace(m[2].str(), std::regex(R"(\\-)"), "-");
            entries[current];
        } else if (!current.empty() && line != ".TP") {
            entries[current] += std::regex_replace(line, std::regex(R"(\\-)"), "-") + " ";
        }
    }
    return entries;
}

TEST(ManualPage, AnEntryForEveryOptionWithItsRange)
{
    const std::string page = Read("man/planet-events.1");
    const auto entries = ManEntries(Between(page, "\n.SH OPTIONS\n", "\n.SH "));
    Words names;
    for (const auto& [name, text] : entries) names.insert(name);
    EXPECT_EQ(Difference(names, OptionNames()), "");
    // A range the help gives, the page gives too.
    for (const OptionRow& row : OptionTable()) {
        if (row.range == nullptr || std::string(row.help).find("{range}") == std::string::npos) continue;
        const auto entry = entries.find(std::string("--") + row.name);
        if (entry == entries.end()) continue;
        EXPECT_NE(entry->second.find(RangeBounds(*row.range)), std::string::npos)
            << row.name << ": " << entry->second;
    }
}

// The page describes every format --format takes, and no other.
TEST(ManualPage, AnEntryForEveryFormat)
{
    const std::string page = Read("man/planet-events.1");
    std::istringstream section(Between(page, "\n.SH FORMATS\n", "\n.SH "));
    Words formats;
    std::string line, previous;
    for (; std::getline(section, line); previous = line)
        if (previous == ".TP" && line.rfind(".B ", 0) == 0) formats.insert(line.substr(3));
    EXPECT_EQ(Difference(formats, FormatOptionWords()), "");
}

// The parameters the page documents for /api/events are the options the
// table gives that endpoint.
TEST(ManualPage, TheServicesParametersAreTheTables)
{
    const std::string page = Read("man/planet-events.1");
    const std::string list = Between(Between(page, "\n.B GET /api/events\n", "\n.IR format"), "(", ")");
    Words documented;
    const std::regex word(R"([a-z][a-z\\-]*)");
    for (auto m = std::sregex_iterator(list.begin(), list.end(), word); m != std::sregex_iterator(); ++m)
        documented.insert(std::regex_replace(m->str(), std::regex(R"(\\-)"), "-"));
    Words taken;
    for (const OptionRow& row : OptionTable())
        if (row.events == ServerRole::Taken) taken.insert(row.name);
    EXPECT_EQ(Difference(documented, taken), "");
}

}  // namespace
}  // namespace pe
