// The printable and spreadsheet layouts of the real binary against the long
// CSV and the table of the same run: the wide CSV and JSON are the long rows
// pivoted, the almanac's cells the table's minutes, the table within --width.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(at, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

BatchRun RunIn(const std::vector<std::string>& args)
{
    const fs::path dir = fs::temp_directory_path() / ("pe-layouts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    BatchRun r = RunBatchIn(dir, args);
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
    return r;
}

// Bucharest across the spring change of the clocks, with the Moon's skipped
// rising and the Sun's twilight.
const std::vector<std::string> Spring = {"--method", "accurate", "--planet", "sun,moon,uranus", "--event", "all",
                                         "--tz", "Europe/Bucharest", "--start", "2027-03-01", "--days", "45"};

// The wide CSV holds, per date and column, the long CSV's local times of
// that date joined by ';' or its state; the wide JSON the same fields.
TEST(WideLayout, IsTheLongCsvPivotedAndTheJsonHasTheCsvsFields)
{
    const BatchRun longCsv = RunIn(With(Spring, {"--format", "csv"}));
    const BatchRun wideCsv = RunIn(With(Spring, {"--format", "csv", "--layout", "wide"}));
    const BatchRun wideJson = RunIn(With(Spring, {"--format", "jsonl", "--layout", "wide"}));
    for (const BatchRun* r : {&longCsv, &wideCsv, &wideJson}) ASSERT_EQ(r->ending, ExitedWith(0)) << r->err;

    std::map<std::pair<std::string, std::string>, std::string> expected;  // (date, body_event) -> field
    std::map<std::string, std::set<std::string>> offsets;  // a date's offsets, at its start and its events
    const std::vector<std::string> longLines = Lines(longCsv.out);
    for (std::size_t i = 1; i < longLines.size(); ++i) {
        // date,body,event,local_time,utc_offset,ut,state, and the Moon's illuminated,waxing
        const std::vector<std::string> f = Split(longLines[i], ',');
        ASSERT_EQ(f.size(), 9u) << longLines[i];
        const std::string name = f[1] + "_" + f[2];
        std::string& field = expected[{f[0], name}];
        field += (field.empty() ? "" : ";") + (f[6] == "event" ? f[3] : f[6]);
        if (f[1] == "moon") {  // the Moon's light at its events, in two fields of their own
            std::string& lit = expected[{f[0], name + "_illuminated"}];
            std::string& waxing = expected[{f[0], name + "_waxing"}];
            if (f[6] == "event") {
                lit += (lit.empty() ? "" : ";") + f[7];
                waxing += (waxing.empty() ? "" : ";") + f[8];
            }
        }
        offsets[f[0]].insert(f[4]);
    }

    const std::vector<std::string> wide = Lines(wideCsv.out);
    const std::vector<std::string> names = Split(wide.at(0), ',');
    ASSERT_EQ(names.at(0), "date");
    ASSERT_EQ(names.at(1), "utc_offset");
    // The Sun's nine columns, the Moon's three with two of its light each, Uranus's three.
    EXPECT_EQ(names.size(), 2u + 9 + 3 * 3 + 3);
    EXPECT_EQ(wide.size(), 1u + 45);
    std::size_t fields = 0, seconds = 0;
    const std::vector<std::string> json = Lines(wideJson.out);
    ASSERT_EQ(json.size(), wide.size() - 1);
    for (std::size_t i = 1; i < wide.size(); ++i) {
        const std::vector<std::string> f = Split(wide[i], ',');
        ASSERT_EQ(f.size(), names.size()) << wide[i];
        EXPECT_EQ(offsets[f[0]].count(f[1]), 1u) << f[0] << " " << f[1];
        std::string object = "{";
        for (std::size_t k = 0; k < f.size(); ++k) {
            if (k >= 2) {
                EXPECT_EQ(f[k], (expected[{f[0], names[k]}])) << f[0] << " " << names[k];
                ++fields;
                seconds += f[k].find(';') != std::string::npos;
            }
            object += (k ? ",\"" : "\"") + names[k] + "\":\"" + f[k] + "\"";
        }
        EXPECT_EQ(json[i - 1], object + "}");
    }
    EXPECT_EQ(fields, expected.size());
    EXPECT_GT(seconds, 0u);  // Uranus sets twice on a date near midnight in this span
    EXPECT_NE(wideCsv.out.find(",none,"), std::string::npos);  // the Moon's date without a rising
}

// "hhmm" cells of the almanac by (month, day), read from its page of rise and set.
std::map<std::pair<int, int>, std::pair<std::string, std::string>> AlmanacCells(const std::string& page)
{
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells;
    for (const std::string& line : Lines(page)) {
        if (line.size() < 5 || !std::isdigit(static_cast<unsigned char>(line[0])) || line[2] != ' ') continue;
        const int day = std::stoi(line.substr(0, 2));
        for (int m = 0; m < 12; ++m) {
            const std::size_t at = 3 + 2 + static_cast<std::size_t>(m) * 11;
            if (at + 9 > line.size()) break;
            const std::string rise = line.substr(at, 4), set = line.substr(at + 5, 4);
            if (rise != "    " || set != "    ") cells[{m + 1, day}] = {rise, set};
        }
    }
    return cells;
}

// The almanac of a year: a page for rising and setting and one for the
// transit, every lines within one landscape page's width, each cell the
// minute that the table of the same run shows, every date of the year and
// no other.
TEST(Almanac, TheYearsCellsAreTheTablesMinutes)
{
    const std::vector<std::string> site = {"--method", "accurate", "--planet", "sun", "--event", "rise,set,transit",
                                           "--latitude", "46.77", "--longitude", "1.5733333", "--tz",
                                           "Europe/Bucharest", "--start", "2027-01-01"};
    const BatchRun almanac = RunIn(With(site, {"--format", "almanac"}));
    const BatchRun table = RunIn(With(site, {"--format", "table", "--days", "365"}));
    ASSERT_EQ(almanac.ending, ExitedWith(0)) << almanac.err;
    ASSERT_EQ(table.ending, ExitedWith(0)) << table.err;

    const std::vector<std::string> pages = Split(almanac.out, '\f');
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].substr(0, pages[0].find('\n')), "Sun, 2027: rise and set");
    EXPECT_EQ(pages[1].substr(0, pages[1].find('\n')), "Sun, 2027: transit");
    for (const std::string& page : pages) {
        EXPECT_LE(Lines(page).size(), 60u);
        for (const std::string& line : Lines(page)) EXPECT_LE(line.size(), 140u) << line;
    }

    const auto cells = AlmanacCells(pages[0]);
    std::size_t dates = 0;
    for (const std::string& line : Lines(table.out)) {
        if (line.rfind("2027-", 0) != 0) continue;  // a date's line: date, offset, rise, set, transit
        std::istringstream in(line);
        std::string date, offset, rise, transit, set;
        in >> date >> offset >> rise >> set >> transit;
        const std::pair<int, int> key{std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
        const auto hhmm = [](const std::string& t) { return t.substr(0, 2) + t.substr(3, 2); };
        ASSERT_TRUE(cells.count(key)) << date;
        EXPECT_EQ(cells.at(key).first, hhmm(rise)) << date;
        EXPECT_EQ(cells.at(key).second, hhmm(set)) << date;
        ++dates;
    }
    EXPECT_EQ(dates, 365u);
    EXPECT_EQ(cells.size(), 365u);
}

// --width: every line of the table within it, the default 100; the same
// times whatever the width, only the blocks differ.
TEST(TableWidth, EveryLineWithinItAndTheSameTimesInMoreBlocks)
{
    const std::vector<std::string> args = {"--method", "accurate", "--planet", "all,sun,moon", "--event", "all",
                                           "--tz", "Asia/Kathmandu", "--start", "2027-01-25", "--days", "14",
                                           "--format", "table"};
    std::multiset<std::string> times;
    for (const char* width : {"", "40", "72", "100", "250"}) {
        const BatchRun r = RunIn(*width ? With(args, {"--width", width}) : args);
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        const std::size_t limit = *width ? std::stoul(width) : 100;
        std::multiset<std::string> seen;
        for (const std::string& line : Lines(r.out)) {
            EXPECT_LE(line.size(), limit) << width << ": " << line;
            std::istringstream in(line.rfind("2027-", 0) == 0 ? line.substr(21) : line.rfind(" ", 0) == 0 ? line : "");
            for (std::string t; in >> t;)
                if (t.size() == 5 && t[2] == ':') seen.insert(t);
        }
        if (times.empty()) times = seen;
        EXPECT_EQ(seen, times) << width;
        EXPECT_NE(r.out.find("\nFebruary 2027"), std::string::npos) << width;
    }
}

}  // namespace
}  // namespace pe::e2e
