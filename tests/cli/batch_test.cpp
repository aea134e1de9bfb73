/*
 * Runs whole batch command lines through RunBatch inside the test process and judges each by its
 * exit code and by what it leaves in a directory. Every run gets a fresh temporary directory,
 * which Batch hands over with --dir, so the files found there come from that run alone. A refused
 * command line must return 2 and leave the directory empty; an accepted one must return 0 and
 * leave a single file, which the tests then read by lines or byte for byte.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

// Names beginning with a dot are skipped, which drops "." and ".." but also hidden files. The
// order is whatever readdir gives, so callers expect at most one name; a directory that won't open
// gives an empty list.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.emplace_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Opened in binary and split at '\n' only, so the '\r' of a CR LF ending stays on each line and an
// expected line has to end in "\r". A final line end adds no empty line, so the size is the number
// of dates written.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// args is a copy, so the caller's list stays as it was for messages and further runs. The added
// options go last: a case ending in an option without its value has "--dir" right after it.
int Batch(std::vector<std::string> args, const std::string& dir)
{
    args.push_back("--dir");
    args.push_back(dir);
    args.push_back("--quiet");
    return RunBatch(args);
}

TEST(RunBatch, BadOrMissingValuesExitTwoAndTouchNoFile)
{
    // Several rows sit just past a limit whose last good value is run in the tests below: zone 15
    // against 14, -13 against -12, latitude 90.0001 against 90, longitude -12.01 against -12.
    // Longitude counts hours, so 26.1 is out of range. 2027 is no leap year, and 1582-10-10 is one
    // of the days the calendar reform left out.
    const std::vector<std::vector<std::string>> bad = {
        {"--event", "transit"},                              // no planet
        {"--planet", "jupiter"},                             // no event
        {"--planet", "pluto", "--event", "transit"},
        {"--planet", "8", "--event", "transit"},
        {"--planet", "4", "--event", "4"},
        {"--planet", "4", "--event", "dawn"},
        {"--planet", "4", "--event", "3", "--zone", "15"},
        {"--planet", "4", "--event", "3", "--zone", "-13"},
        {"--planet", "4", "--event", "3", "--zone", "2.5"},
        {"--planet", "4", "--event", "3", "--days", "0"},
        {"--planet", "4", "--event", "3", "--days", "ten"},
        {"--planet", "4", "--event", "3", "--start", "2027-02-29"},
        {"--planet", "4", "--event", "3", "--start", "1582-10-10"},
        {"--planet", "4", "--event", "3", "--start", "2027-13-01"},
        {"--planet", "4", "--event", "3", "--start", "40000-01-01"},
        {"--planet", "4", "--event", "3", "--start", "2027/01/01"},
        {"--planet", "4", "--event", "3", "--latitude", "north"},
        {"--planet", "4", "--event", "3", "--latitude", "1e39"},
        {"--planet", "4", "--event", "3", "--longitude", "0x10"},
        {"--planet", "4", "--event", "3", "--latitude", "1000"},
        {"--planet", "4", "--event", "3", "--latitude", "90.0001"},
        {"--planet", "4", "--event", "3", "--latitude", "-180"},
        {"--planet", "4", "--event", "3", "--longitude", "26.1"},
        {"--planet", "4", "--event", "3", "--longitude", "-12.01"},
        {"--planet", "4", "--event", "3", "--longitude", "1e30"},
        {"--planet", "4", "--event", "3", "--frobnicate"},
        {"--planet", "4", "--event", "3", "stray"},
        {"--planet", "4", "--event", "3", "--jobs", "0"},
        {"--planet", "4", "--event", "3", "--jobs", "1025"},
        {"--planet"},
    };
    for (const auto& args : bad) {
        const test::TempDir temp("batch");
        const std::string dir = temp.str();
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(Batch(args, dir), 2) << shown;
        EXPECT_TRUE(Entries(dir).empty()) << shown;
    }
}

TEST(RunBatch, WritesExactlyTheRequestedDaysInTheResultFileOfThePhenomenon)
{
    // With a null first, only the file name and the line count are compared. The count equals
    // --days even where a planet need not rise or set on every date: two days at latitude 90 still
    // give two lines.
    const struct {
        std::vector<std::string> args;
        const char* file;
        std::size_t lines;
        const char* first;
    } cases[] = {
        {{"--planet", "Jupiter", "--event", "transit", "--start", "2000-01-01", "--days", "3"},
         "tmpl.dat", 3, "Jupiter trecere la meridian  1. 1.2000 :   19  9\r"},
        {{"--planet", "MARS", "--event", "rasarit", "--start", "2000-01-01", "--days", "40", "--zone=-5"},
         "raspl.dat", 40, nullptr},
        {{"--planet", "7", "--event", "set", "--start=-0500-03-01", "--days", "2"}, "appl.dat", 2, nullptr},
        {{"--planet", "venus", "--event", "2", "--start", "2026-03-01", "--latitude", "70", "--longitude",
          "1.25", "--zone", "1", "--days", "366"},
         "appl.dat", 366, nullptr},
        // the ends of the site's ranges
        {{"--planet", "4", "--event", "1", "--start", "2026-03-01", "--latitude", "90", "--longitude", "12",
          "--days", "2"},
         "raspl.dat", 2, nullptr},
        {{"--planet", "4", "--event", "3", "--start", "2026-03-01", "--latitude", "-90", "--longitude", "-12",
          "--days", "2"},
         "tmpl.dat", 2, nullptr},
    };
    for (const auto& c : cases) {
        const test::TempDir temp("batch");
        const std::string dir = temp.str();
        ASSERT_EQ(Batch(c.args, dir), 0) << c.file;
        EXPECT_EQ(Entries(dir), std::vector<std::string>{c.file});
        const auto lines = Lines(dir + "/" + c.file);
        EXPECT_EQ(lines.size(), c.lines) << c.file;
        if (c.first) {
            EXPECT_EQ(lines.front(), c.first);
        }
    }
}

// The result file is the same byte for byte for every number of threads:
// zones on both sides of the one whose lines wait for the next date, a span
// across the calendar reform, and one that the end of the calendar cuts.
TEST(RunBatch, TheResultFileIsTheSameForEveryNumberOfJobs)
{
    const std::vector<std::vector<std::string>> runs = {
        {"--planet", "1", "--event", "rise", "--start", "2027-01-01", "--days", "1500"},
        {"--planet", "2", "--event", "set", "--start", "2027-01-01", "--days", "1500", "--zone", "0"},
        {"--planet", "3", "--event", "transit", "--start", "1582-09-20", "--days", "700", "--zone=-12"},
        {"--planet", "6", "--event", "rise", "--start", "32767-06-01", "--days", "5000", "--latitude", "70"},
        {"--planet", "4", "--event", "set", "--start", "2027-01-01", "--days", "1", "--zone", "14"},
    };
    for (const auto& run : runs) {
        std::string reference;
        // The run with one thread comes first and gives the reference for 2, 3 and 8; in the
        // one-day run all of these have more threads than dates.
        for (const char* jobs : {"1", "2", "3", "8"}) {
            const test::TempDir temp("batch");
            const std::string dir = temp.str();
            auto args = run;
            args.insert(args.end(), {"--jobs", jobs});
            ASSERT_EQ(Batch(args, dir), 0) << run[1] << " jobs " << jobs;
            const std::vector<std::string> entries = Entries(dir);
            ASSERT_EQ(entries.size(), 1u);
            const std::string text = test::ReadFile(dir + "/" + entries.front());
            if (reference.empty()) {
                reference = text;
                // An empty first file would leave reference empty, and the next run would then
                // take its place as the reference.
                ASSERT_FALSE(reference.empty());
            } else {
                // Compared as a bool, since EXPECT_EQ would print both files, up to thousands of
                // lines, on a mismatch.
                EXPECT_TRUE(text == reference) << "planet " << run[1] << ", jobs " << jobs;
            }
        }
    }
}

}  // namespace
}  // namespace pe
