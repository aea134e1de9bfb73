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

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

class MethodRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pe-method-XXXXXX";
        dir_ = fs::path(mkdtemp(pattern));
    }
    void TearDown() override { fs::remove_all(dir_); }
    BatchRun Batch(const std::vector<std::string>& args) { return RunBatchIn(dir_, args); }
    std::size_t FilesLeft() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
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

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(MethodRun, RefusalsExitTwoNamingTheOptionAndTouchNoFile)
{
    const struct {
        std::vector<std::string> args;
        std::string firstLine;  // how the message begins
    } cases[] = {
        {{"--method", "classic", "--planet", "moon", "--event", "rise", "--format", "csv"}, "planet-events: --planet moon: "},
        {{"--planet", "luna", "--event", "rise"}, "planet-events: --planet moon: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--start", "0999-12-31", "--days", "2"},
         "planet-events: --method accurate: "},
        {{"--method", "accurate", "--planet", "mars", "--event", "rise", "--start", "3000-12-31", "--days", "2"},
         "planet-events: --method accurate: "},
        {{"--method", "accurate", "--planet", "moon", "--event", "rise"}, "planet-events: --format classic: "},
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
    // The zones' spans differ at the two ends only: compare what lies inside both.
    std::size_t common_count = 0;
    for (const std::string& key : tzInstants) common_count += utcInstants.count(key) > 0 ? 1 : 0;
    EXPECT_GE(common_count + 12, tzInstants.size());
    EXPECT_GT(tzInstants.size(), 100u);
}

// The Moon misses a rising about once a month: that date says none, the
// dates beside it have one each, and no date has two.
TEST_F(MethodRun, TheMoonsMonthHasOneDateWithoutARising)
{
    const BatchRun r = Batch(With(Site, {"--method", "accurate", "--planet", "moon", "--event", "rise", "--format", "csv",
                                    "--tz", "Europe/Bucharest", "--start", "2027-01-01", "--days", "31"}));
    ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
    std::map<std::string, int> risings;
    int none = 0;
    for (const auto& row : CsvRows(r.out)) {
        if (row[6] == "event") ++risings[row[0]];
        if (row[6] == "none") ++none;
    }
    EXPECT_EQ(risings.size() + static_cast<std::size_t>(none), 31u);
    EXPECT_GE(none, 1);
    for (const auto& [date, count] : risings) EXPECT_EQ(count, 1) << date;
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

TEST_F(MethodRun, TheTableJsonAndChartTakeTheMethod)
{
    const std::vector<std::string> common = With(Site, {"--method", "accurate", "--planet", "mars,moon", "--event",
                                                        "all", "--tz", "Europe/Bucharest", "--start", "2027-06-01",
                                                        "--days", "5"});
    const BatchRun table = Batch(With(common, {"--format", "table"}));
    ASSERT_EQ(table.ending, ExitedWith(0)) << table.err;
    EXPECT_NE(table.out.find("method accurate"), std::string::npos);
    const BatchRun json = Batch(With(common, {"--format", "json"}));
    ASSERT_EQ(json.ending, ExitedWith(0)) << json.err;
    EXPECT_NE(json.out.find("\"body\":\"moon\""), std::string::npos) << json.out.substr(0, 200);
    const BatchRun chart = Batch(With(common, {"--chart", "m.svg"}));
    ASSERT_EQ(chart.ending, ExitedWith(0)) << chart.err;
    std::ifstream svg(dir_ / "m.svg");
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("data-body=\"moon\""), std::string::npos);
    EXPECT_NE(text.find("accurate"), std::string::npos);
}

}  // namespace
}  // namespace pe::e2e
