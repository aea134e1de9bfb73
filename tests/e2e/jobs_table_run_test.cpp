// Table-pipeline runs of the real binary give the same bytes for every
// --jobs: standard output, standard error, the exit status and every file
// written (CSV, JSON, table, the classic result file of a --tz run, the SVG
// chart), for both methods, across the clocks' changes of a tz zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

// Holds whatever a run leaves that can be compared. RunWithJobs fills it by position, so the order
// of the fields matters.
struct Result {
    Ending ending;
    std::string out, err;
    // Keyed by bare name without the directory, so that runs made in different directories can
    // compare equal.
    std::map<std::string, std::string> files;  // name -> contents
};

// Takes args by value: the --jobs pair is added to a copy, and the caller's list serves again for
// the next number.
Result RunWithJobs(std::vector<std::string> args, const char* jobs)
{
    const test::TempDir temp("jobs");
    const fs::path& dir = temp.path();
    args.insert(args.end(), {"--jobs", jobs});
    const BatchRun run = RunBatchIn(dir, args);
    Result r{run.ending, run.out, run.err, {}};
    // Reads back whatever the run left in its directory, expected or not, so a stray temporary
    // file shows up as one more entry.
    for (const auto& entry : fs::directory_iterator(dir))
        r.files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return r;
}

TEST(JobsTableRun, EveryFormatAndMethodWritesTheSameBytesForEveryNumberOfJobs)
{
    // Added to each case. The shortest span, 365 days from 2027-01-01, is the whole of 2027 and so
    // crosses both the March and the October change of the clocks.
    const std::vector<std::string> bucharest = {"--tz", "Europe/Bucharest", "--start", "2027-01-01"};
    const struct {
        const char* name;
        std::vector<std::string> args;
        // The exact set of names, not a minimum; empty means that the run may leave no file at
        // all.
        std::vector<std::string> files;  // expected besides standard output
    } cases[] = {
        {"classic csv, 4 years",
         {"--method", "classic", "--planet", "mercury,jupiter,sun", "--event", "all", "--format", "csv", "--days", "1500"},
         {}},
        {"classic table, all planets' transits",
         {"--method", "classic", "--planet", "all", "--event", "transit", "--format", "table", "--days", "400"},
         {}},
        {"classic json to a file",
         {"--method", "classic", "--planet", "venus,sun", "--event", "rise,set,dawn", "--format", "json", "--days", "600", "--output",
          "t.json"},
         {"t.json"}},
        {"classic format with a tz zone", {"--planet", "mars", "--event", "rise", "--days", "700"}, {"raspl.dat"}},
        {"classic chart and csv",
         {"--method", "classic", "--planet", "saturn,mercury", "--event", "all", "--format", "csv", "--days", "365", "--chart", "c.svg"},
         {"c.svg"}},
        {"accurate csv with the Moon",
         {"--method", "accurate", "--planet", "sun,moon,mars", "--event", "all", "--format", "csv", "--days", "700"},
         {}},
        {"accurate table and chart",
         {"--method", "accurate", "--planet", "moon,venus", "--event", "all", "--format", "table", "--days", "400",
          "--chart", "a.svg"},
         {"a.svg"}},
        {"accurate almanac over two years",
         {"--method", "accurate", "--planet", "sun,moon", "--event", "rise,set", "--format", "almanac", "--days",
          "500"},
         {}},
        {"accurate wide json to a file",
         {"--method", "accurate", "--planet", "sun,moon", "--event", "all", "--format", "json", "--layout", "wide",
          "--days", "400", "--output", "w.json"},
         {"w.json"}},
        {"accurate classic format",
         {"--method", "accurate", "--planet", "jupiter", "--event", "transit", "--days", "500"},
         {"tmpl.dat"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), bucharest.begin(), bucharest.end());
        // The run with one job is the reference. It is checked on its own first, because the
        // comparisons below would also pass if every run failed alike or wrote nothing.
        const Result one = RunWithJobs(args, "1");
        ASSERT_EQ(one.ending, ExitedWith(0)) << c.name << ": " << one.err;
        ASSERT_FALSE(one.out.empty() && c.files.empty()) << c.name;
        // The same count here and each name found below make the two sets equal; at() throws on a
        // name that is absent.
        ASSERT_EQ(one.files.size(), c.files.size()) << c.name;
        for (const std::string& file : c.files) ASSERT_FALSE(one.files.at(file).empty()) << c.name << " " << file;
        for (const char* jobs : {"2", "3", "8"}) {
            const Result many = RunWithJobs(args, jobs);
            EXPECT_EQ(many.ending, one.ending) << c.name << ", jobs " << jobs;
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole outputs,
            // years of rows long.
            EXPECT_TRUE(many.out == one.out) << c.name << ", jobs " << jobs;
            EXPECT_EQ(many.err, one.err) << c.name << ", jobs " << jobs;
            // Map equality covers names and contents together: a missing, extra or changed file
            // fails.
            EXPECT_TRUE(many.files == one.files) << c.name << ", jobs " << jobs;
        }
    }
}

// The end of the calendar cuts the span: the same last rows for every N.
TEST(JobsTableRun, ASpanCutByTheEndOfTheCalendarIsTheSameForEveryNumberOfJobs)
{
    // From 32765-06-01 to 32767-12-31 there are 214 + 365 + 365 = 944 dates, so most of the 5000
    // asked for lie past the end.
    const std::vector<std::string> args = {"--method", "classic", "--planet", "uranus,sun", "--event", "all", "--format", "csv",
                                           "--tz", "America/New_York", "--start", "32765-06-01", "--days", "5000"};
    const Result one = RunWithJobs(args, "1");
    ASSERT_EQ(one.ending, ExitedWith(0)) << one.err;
    // Shows that the reference run got as far as the last date; equal outputs alone would not
    // tell.
    EXPECT_NE(one.out.find("32767-12-31"), std::string::npos);
    for (const char* jobs : {"2", "3", "8"}) {
        const Result many = RunWithJobs(args, jobs);
        EXPECT_EQ(many.ending, one.ending) << "jobs " << jobs;
        EXPECT_TRUE(many.out == one.out) << "jobs " << jobs;
        // Standard error counts too: a note on how many dates were written must not vary with the
        // number of jobs.
        EXPECT_EQ(many.err, one.err) << "jobs " << jobs;
    }
}

}  // namespace
}  // namespace pe::e2e
