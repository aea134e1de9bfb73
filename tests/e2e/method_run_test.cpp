// Batch runs of the real binary with --method accurate: every format and
// both kinds of zone, the Moon, the refusals, and the classic line's minute
// from the second of the same run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

class MethodRun : public ::testing::Test {
protected:
    BatchRun Batch(const std::vector<std::string>& args) { return RunBatchIn(dir_, args); }
    std::size_t FilesLeft() const { return temp_.Entries(); }
    test::TempDir temp_{"method"};
    const fs::path& dir_ = temp_.path();
};

std::vector<std::string> Split(const std::string& line, char by)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, by);) fields.push_back(f);
    if (!line.empty() && line.back() == by) fields.emplace_back();
    return fields;
}

// The CSV rows (without the header) as fields.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(text);
    std::string line;
    std::getline(in, line);
    // Runs with the Moon carry its light in two more fields.
    EXPECT_TRUE(line == "date,body,event,local_time,utc_offset,ut,state" ||
                line == "date,body,event,local_time,utc_offset,ut,state,illuminated,waxing")
        << line;
    while (std::getline(in, line)) rows.push_back(Split(line, ','));
    return rows;
}

int Seconds(const std::string& hms)
{
    return std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 + std::stoi(hms.substr(6, 2));
}

int OffsetSeconds(const std::string& offset)
{
    const int sign = offset[0] == '-' ? -1 : 1;
    return sign * (std::stoi(offset.substr(1, 2)) * 3600 + std::stoi(offset.substr(4, 2)) * 60);
}

const std::vector<std::string> Site = {"--latitude", "44.4139", "--longitude", "1.7397541"};

TEST_F(MethodRun, RefusalsExitTwoNamingTheOptionAndTouchNoFile)
{
    const struct {
        std::vector<std::string> args;
        std::string firstLine;  // how the message begins
    } cases[] = {
        {{"--method", "classic", "--planet", "moon", "--event", "rise", "--format", "csv"}, "planet-events: --planet moon: "},
        {{"--method", "classic", "--planet", "luna", "--event", "rise"}, "planet-events: --planet moon: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--start", "0999-12-31", "--days", "2"},
         "planet-events: --method accurate: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--start", "3000-12-31", "--days", "2"},
         "planet-events: --method accurate: "},
        {{"--method", "accurate", "--planet", "moon", "--event", "rise", "--format", "classic"},
         "planet-events: --format classic: "},
        {{"--method", "precise", "--planet", "mars", "--event", "rise"}, "planet-events: --method: "},
        {{"--method", "classic", "--planet", "mars", "--event", "rise", "--format", "csv", "--delta-t", "69"},
         "planet-events: --delta-t: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--format", "csv", "--delta-t", "1e6"},
         "planet-events: --delta-t: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--format", "csv", "--delta-t", "69s"},
         "planet-events: --delta-t: "},
    };
    for (const auto& c : cases) {
        const BatchRun r = Batch(c.args);
        SCOPED_TRACE(c.firstLine);
        EXPECT_EQ(r.ending, ExitedWith(2));
        EXPECT_EQ(r.err.rfind(c.firstLine, 0), 0u) << r.err;
        EXPECT_EQ(FilesLeft(), 0u);
    }
}

// --delta-t holds TT - UT for the whole run: ten minutes more move the
// Moon's transit later by its motion in those minutes against the Earth's
// turn (about 23 s), the Sun's by its own (about 1.6 s).
TEST_F(MethodRun, DeltaTMovesEachBodyByItsMotionInThoseSeconds)
{
    const struct {
        const char* body;
        double low, high;
    } cases[] = {{"moon", 18.0, 30.0}, {"sun", 1.0, 2.5}};
    for (const auto& c : cases) {
        const auto run = [&](const char* deltaT) {
            const BatchRun r = Batch(With(Site, {"--method", "accurate", "--planet", c.body, "--event", "transit",
                                            "--format", "csv", "--start", "2025-03-01", "--days", "5",
                                            "--delta-t", deltaT}));
            EXPECT_EQ(r.ending, ExitedWith(0)) << r.err;
            return CsvRows(r.out);
        };
        const auto before = run("0"), after = run("600");
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i][6] != "event" || after[i][6] != "event") continue;
            const int shift = Seconds(after[i][3]) - Seconds(before[i][3]);
            EXPECT_GE(shift, c.low - 1) << c.body << " " << before[i][0];
            EXPECT_LE(shift, c.high + 1) << c.body << " " << before[i][0];
        }
    }
}

TEST_F(MethodRun, TheYearsAtTheEdgesOfTheRangeAreServed)
{
    for (const std::string start : {"1000-01-01", "3000-12-31"}) {
        const BatchRun r = Batch(With(Site, {"--method", "accurate", "--planet", "sun", "--event", "rise", "--format",
                                        "csv", "--zone", "2", "--start", start, "--days", "1"}));
        EXPECT_EQ(r.ending, ExitedWith(0)) << start << r.err;
        EXPECT_EQ(CsvRows(r.out).size(), 1u) << start;
    }
}

// Every row of a tz run: local_time = ut + utc_offset, and the UT instants
// equal those of the same run with --zone 0.
TEST_F(MethodRun, TzRowsAreTheirUtPlusTheirOffsetAndTheUtOfZoneZero)
{
    const std::vector<std::string> common = With(
        Site, {"--method", "accurate", "--planet", "moon,sun,venus", "--event", "all", "--format", "csv", "--start",
               "2027-10-20", "--days", "20"});
    const BatchRun tz = Batch(With(common, {"--tz", "Europe/Bucharest"}));
    const BatchRun utc = Batch(With(common, {"--zone", "0"}));
    ASSERT_EQ(tz.ending, ExitedWith(0)) << tz.err;
    ASSERT_EQ(utc.ending, ExitedWith(0)) << utc.err;
    std::multiset<std::string> tzInstants, utcInstants;
    for (const auto& row : CsvRows(tz.out)) {
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(row[7].empty(), row[1] != "moon" || row[6] != "event") << row[0] << " " << row[2];
        if (row[6] != "event") continue;
        const int local = Seconds(row[3]);
        const int ut = Seconds(row[5].substr(11, 8));
        const int back = ((local - OffsetSeconds(row[4])) % 86400 + 86400) % 86400;
        EXPECT_EQ(back, ut) << row[0] << " " << row[1] << " " << row[2];
        tzInstants.insert(row[1] + row[2] + row[5]);
    }
    for (const auto& row : CsvRows(utc.out))
        if (row[6] == "event") utcInstants.insert(row[1] + row[2] + row[5]);
    // The zones' spans differ at their two ends only (Bucharest's dates
    // begin 2 or 3 hours before UT's): inside UT 2027-10-21 to 2027-11-07
    // both runs hold the same events, each once.
    const auto inside = [](const std::multiset<std::string>& all) {
        std::multiset<std::string> kept;
        for (const std::string& key : all) {
            const std::string ut = key.substr(key.size() - 20, 10);
            if (ut >= "2027-10-21" && ut <= "2027-11-07") kept.insert(key);
        }
        return kept;
    };
    EXPECT_EQ(inside(tzInstants), inside(utcInstants));
    EXPECT_GT(inside(tzInstants).size(), 100u);
}

// Two methods, two ways to the same sky: for the Sun and the planets to
// Saturn, every event of the accurate run has its classic event within the
// classic method's minute (90 s with the rounding), and no date differs in
// having one.
TEST_F(MethodRun, TheAccurateTimesAreTheClassicTimesWithinTheClassicMinute)
{
    const std::vector<std::string> common = With(Site, {"--planet", "sun,mercury,venus,mars,jupiter,saturn",
                                                        "--event", "rise,set,transit", "--format", "csv", "--tz",
                                                        "Europe/Bucharest", "--start", "2027-03-01", "--days", "60"});
    const BatchRun accurate = Batch(With(common, {"--method", "accurate"}));
    const BatchRun classic = Batch(With(common, {"--method", "classic"}));
    ASSERT_EQ(accurate.ending, ExitedWith(0)) << accurate.err;
    ASSERT_EQ(classic.ending, ExitedWith(0)) << classic.err;
    std::map<std::string, std::vector<int>> byColumnAndDate;  // classic seconds of each column's date
    for (const auto& row : CsvRows(classic.out))
        if (row[6] == "event") byColumnAndDate[row[0] + row[1] + row[2]].push_back(Seconds(row[3]));
    std::size_t compared = 0;
    for (const auto& row : CsvRows(accurate.out)) {
        const std::string key = row[0] + row[1] + row[2];
        if (row[6] != "event") {
            EXPECT_EQ(byColumnAndDate.count(key), 0u) << key << " has a classic event only";
            continue;
        }
        const auto found = byColumnAndDate.find(key);
        ASSERT_NE(found, byColumnAndDate.end()) << key << " has an accurate event only";
        int nearest = 86400;
        for (const int s : found->second) nearest = std::min(nearest, std::abs(s - Seconds(row[3])));
        EXPECT_LE(nearest, 90) << key << " accurate " << row[3];
        ++compared;
    }
    EXPECT_GT(compared, 60u * 18 - 10);
}

// The Moon misses a rising and a transit about once a month: that date says
// none (not up or down), the dates beside it have one each, and no date has two.
TEST_F(MethodRun, TheMoonsMonthHasOneDateWithoutARisingAndOneWithoutATransit)
{
    for (const char* event : {"rise", "transit"}) {
        const BatchRun r = Batch(With(Site, {"--method", "accurate", "--planet", "moon", "--event", event, "--format",
                                            "csv", "--tz", "Europe/Bucharest", "--start", "2027-01-01", "--days", "31"}));
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        std::map<std::string, int> found;
        int none = 0, other = 0;
        for (const auto& row : CsvRows(r.out)) {
            if (row[6] == "event") ++found[row[0]];
            else if (row[6] == "none") ++none;
            else ++other;
        }
        EXPECT_EQ(found.size() + static_cast<std::size_t>(none), 31u) << event;
        EXPECT_GE(none, 1) << event;
        EXPECT_EQ(other, 0) << event << ": a date without the event said up or down";
        for (const auto& [date, count] : found) EXPECT_EQ(count, 1) << event << " " << date;
    }
}

// The classic line of an accurate run carries the minute of the same run's
// CSV second, rounded as the classic lines round.
TEST_F(MethodRun, TheClassicLineIsTheCsvSecondRoundedToTheMinute)
{
    const std::vector<std::string> common = With(Site, {"--method", "accurate", "--planet", "jupiter", "--event",
                                                        "transit", "--start", "2027-01-01", "--days", "10", "--zone",
                                                        "2"});
    const BatchRun csv = Batch(With(common, {"--format", "csv"}));
    const BatchRun classic = Batch(With(common, {"--quiet"}));
    ASSERT_EQ(csv.ending, ExitedWith(0)) << csv.err;
    ASSERT_EQ(classic.ending, ExitedWith(0)) << classic.err;
    std::ifstream file(dir_ / "tmpl.dat", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    const auto rows = CsvRows(csv.out);
    ASSERT_EQ(lines.size(), 10u);
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int s = Seconds(rows[i][3]);
        const int minutes = static_cast<int>(std::lround(s / 60.0));  // no second is exactly :30 here
        char expected[16];
        std::snprintf(expected, sizeof expected, "%2d %2d\r", minutes / 60, minutes % 60);
        EXPECT_EQ(lines[i].substr(lines[i].size() - 6), expected) << lines[i] << " / " << rows[i][3];
    }
}

// The table and JSON Lines of an accurate run carry the times of
// its CSV: the table the minute rounded, JSON the same second (the chart
// reads back to the CSV in the chart runs).
TEST_F(MethodRun, TheTableAndJsonLinesCarryTheCsvTimes)
{
    const std::vector<std::string> common = With(Site, {"--method", "accurate", "--planet", "mars,moon", "--event",
                                                        "rise,set", "--tz", "Europe/Bucharest", "--start",
                                                        "2027-06-01", "--days", "5"});
    const BatchRun csv = Batch(With(common, {"--format", "csv"}));
    const BatchRun json = Batch(With(common, {"--format", "jsonl"}));
    const BatchRun table = Batch(With(common, {"--format", "table"}));
    ASSERT_EQ(csv.ending, ExitedWith(0)) << csv.err;
    ASSERT_EQ(json.ending, ExitedWith(0)) << json.err;
    ASSERT_EQ(table.ending, ExitedWith(0)) << table.err;
    const auto rows = CsvRows(csv.out);
    std::vector<std::string> jsonLines;
    std::stringstream in(json.out);
    for (std::string line; std::getline(in, line);) jsonLines.push_back(line);
    ASSERT_EQ(jsonLines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const std::string time = r[6] == "event" ? "\"" + r[3] + "\"" : "null";
        // The CSV's fields first, in its order (the Moon's light may follow).
        const std::string fields = "{\"date\":\"" + r[0] + "\",\"body\":\"" + r[1] + "\",\"event\":\"" + r[2] +
                                   "\",\"local_time\":" + time + ",\"utc_offset\":\"" + r[4] + "\",\"ut\":" +
                                   (r[6] == "event" ? "\"" + r[5] + "\"" : "null") + ",\"state\":\"" + r[6] + "\"";
        EXPECT_EQ(jsonLines[i].rfind(fields, 0), 0u) << jsonLines[i] << "\n" << fields;
        if (r[6] != "event") continue;
        const int minutes = static_cast<int>(std::lround(Seconds(r[3]) / 60.0));
        char hhmm[16];
        std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", minutes / 60, minutes % 60);
        EXPECT_NE(table.out.find(hhmm), std::string::npos) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    }
    EXPECT_NE(table.out.find("method accurate"), std::string::npos);
}

}  // namespace
}  // namespace pe::e2e
