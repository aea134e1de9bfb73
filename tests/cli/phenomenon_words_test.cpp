// The phenomena's words in the places people read or type them: every row's
// English and Romanian word in the --event entry of --help, in both shell
// completions, and its English word in the manual page's --event entry (the
// year's phenomena: their English word in the --phenomena entries). A new
// row that one of them forgot fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "cli/help.hpp"
#include "common/event_names.hpp"

namespace pe {
namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the line that holds start up to the next line that holds end.
std::string Between(const std::string& text, const std::string& start, const std::string& end)
{
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find(end, from + start.size());
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Whether word stands in text as a word of its own (hyphens are within words).
bool HasWord(const std::string& text, std::string word)
{
    word = std::regex_replace(word, std::regex("-"), "\\-");
    return std::regex_search(text, std::regex("(^|[^a-z\\\\-])" + word + "($|[^a-z-])"));
}

TEST(PhenomenonWords, EveryRowIsInTheHelpTheCompletionsAndTheManualPage)
{
    const std::string help = Between(UsageText(), "  --event", "  --start");
    const std::string bash = Between(FileText(PE_SOURCE_DIR "/completion/planet-events.bash"), "--event)", ";;");
    const std::string zsh = Between(FileText(PE_SOURCE_DIR "/completion/_planet-events"), "events=(", ")");
    // The manual page writes a hyphen as \-.
    const std::string man = std::regex_replace(
        Between(FileText(PE_SOURCE_DIR "/man/planet-events.1"), "\\-\\-event \" E\"", ".TP"), std::regex("\\\\-"), "-");
    ASSERT_FALSE(help.empty() || bash.empty() || zsh.empty() || man.empty());
    const std::string listedHelp = Between(UsageText(), "  --phenomena", "  --year");
    const std::string listedBash =
        Between(FileText(PE_SOURCE_DIR "/completion/planet-events.bash"), "--phenomena)", ";;");
    const std::string listedZsh = Between(FileText(PE_SOURCE_DIR "/completion/_planet-events"), "listed=(", ")");
    const std::string listedMan = std::regex_replace(
        Between(FileText(PE_SOURCE_DIR "/man/planet-events.1"), "\\-\\-phenomena \"", ".TP"), std::regex("\\\\-"),
        "-");
    ASSERT_FALSE(listedHelp.empty() || listedBash.empty() || listedZsh.empty() || listedMan.empty());
    for (const PhenomenonRow& row : PhenomenonRows) {
        if (row.search == SearchKind::Listed) {
            const std::string word(row.name);
            EXPECT_TRUE(HasWord(listedHelp, word)) << "--help lacks " << word;
            EXPECT_TRUE(HasWord(listedBash, word)) << "the bash completion lacks " << word;
            EXPECT_TRUE(HasWord(listedZsh, word)) << "the zsh completion lacks " << word;
            EXPECT_TRUE(HasWord(listedMan, word)) << "the manual page lacks " << word;
            continue;
        }
        for (const std::string_view word : {row.name, row.romanian}) {
            EXPECT_TRUE(HasWord(help, std::string(word))) << "--help lacks " << word;
            EXPECT_TRUE(HasWord(bash, std::string(word))) << "the bash completion lacks " << word;
            EXPECT_TRUE(HasWord(zsh, std::string(word))) << "the zsh completion lacks " << word;
        }
        EXPECT_TRUE(HasWord(man, std::string(row.name))) << "the manual page lacks " << row.name;
    }
}

}  // namespace
}  // namespace pe
