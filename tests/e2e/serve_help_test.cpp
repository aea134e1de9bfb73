// serve --help names the web service's parameters and formats: those the
// option table and the formats' table give each endpoint.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "child_process.hpp"
#include "cli/options.hpp"
#include "output/formats.hpp"

namespace pe::e2e {
namespace {

using Words = std::set<std::string>;

// The words (letters and dashes) of the text between begin and the next end.
Words WordsBetween(const std::string& text, const std::string& begin, const std::string& end)
{
    const std::size_t from = text.find(begin);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no '" << begin << "' in serve --help";
        return {};
    }
    const std::size_t start = from + begin.size();
    const std::string part = text.substr(start, text.find(end, start) - start);
    Words words;
    const std::regex word("[a-z][a-z-]*");
    for (auto m = std::sregex_iterator(part.begin(), part.end(), word); m != std::sregex_iterator(); ++m)
        words.insert(m->str());
    return words;
}

TEST(ServeHelp, NamesTheParametersAndFormatsOfTheTables)
{
    const BatchRun run = RunBatchIn(std::filesystem::temp_directory_path(), {"serve", "--help"});
    ASSERT_EQ(run.ending, ExitedWith(0)) << run.err;
    // The help's lines joined, so that a list may wrap.
    const std::string help = std::regex_replace(run.out, std::regex("\n"), " ");
    Words taken;
    for (const OptionRow& row : OptionTable())
        if (row.events == ServerRole::Taken) taken.insert(row.name);
    EXPECT_EQ(WordsBetween(help, "GET /api/events takes the batch options as parameters (", ")"), taken);
    Words events, tonight;
    for (const FormatRow& row : FormatTable()) {
        if (row.served & ServedForEvents) events.insert(std::string(row.name));
        if (row.served & ServedForTonight) tonight.insert(std::string(row.name));
    }
    events.insert({"default", "or"});
    tonight.insert({"default", "or"});
    EXPECT_EQ(WordsBetween(help, ") and format=", ". GET"), events);
    EXPECT_EQ(WordsBetween(help, "sun-altitude, and format=", "(the"), tonight);
}

}  // namespace
}  // namespace pe::e2e
