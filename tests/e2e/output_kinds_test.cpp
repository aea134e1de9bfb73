// --output and --chart by what the name is: a stream is written in place, a
// regular file replaced whole, and what cannot be replaced is refused before
// the run with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

using test::TempDir;
using test::ReadFile;

namespace fs = std::filesystem;

const std::vector<std::string> Csv = {"--planet", "jupiter", "--event", "transit", "--tz", "UTC",
                                      "--latitude", "44.4139", "--longitude", "1.7397541", "--start",
                                      "2027-01-01", "--days", "3", "--format", "csv"};

std::size_t Entries(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(OutputKinds, StreamsAreWrittenInPlaceAndStayWhatTheyWere)
{
    const TempDir temp("kinds");
    const fs::path& dir = temp.path();
    const BatchRun plain = RunBatchIn(dir, Csv);
    ASSERT_EQ(plain.ending, ExitedWith(0)) << plain.err;

    for (const char* name : {"-", "/dev/stdout"}) {
        const BatchRun r = RunBatchIn(dir, With(Csv, {"--output", name}));
        EXPECT_EQ(r.ending, ExitedWith(0)) << name << r.err;
        EXPECT_EQ(r.out, plain.out) << name;
    }

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = ReadFile(fifo); });
    const BatchRun toFifo = RunBatchIn(dir, With(Csv, {"--output", "fifo"}));
    reader.join();
    EXPECT_EQ(toFifo.ending, ExitedWith(0)) << toFifo.err;
    EXPECT_EQ(read, plain.out);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A device node of the test's own (root only), never the system's.
    const fs::path null = dir / "null";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        for (const char* option : {"--output", "--chart"}) {
            const BatchRun r = RunBatchIn(dir, With(Csv, {option, "null"}));
            EXPECT_EQ(r.ending, ExitedWith(0)) << option << r.err;
            EXPECT_TRUE(fs::is_character_file(null)) << option;
        }
    }
    EXPECT_EQ(Entries(dir), fs::exists(null) ? 2u : 1u);  // no temporary file left
}

// A table that cannot be written to standard output is a failure, as the
// classic lines are.
TEST(OutputKinds, ATableOnAFullStandardOutputFails)
{
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const char* format : {"table", "csv", "json"}) {
        ChildSetup setup;
        setup.args = {"--planet", "all", "--event", "all", "--tz", "UTC", "--start", "2027-01-01",
                      "--days", "400", "--format", format};
        setup.out = full;
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(101)) << format << run.Err();
        EXPECT_NE(run.Err().find("standard output"), std::string::npos) << run.Err();
    }
    close(full);
}

TEST(OutputKinds, RegularFilesAreReplacedWholeKeepingModeAndLinks)
{
    const TempDir temp("kinds");
    const fs::path& dir = temp.path();
    const BatchRun plain = RunBatchIn(dir, Csv);
    std::ofstream(dir / "kept.csv") << "old";
    fs::permissions(dir / "kept.csv", static_cast<fs::perms>(0640));
    std::ofstream(dir / "target.csv") << "old";
    fs::create_symlink("target.csv", dir / "link.csv");
    const std::string longest(255, 'n');
    for (const std::string& name : {std::string("kept.csv"), std::string("link.csv"), longest}) {
        const BatchRun r = RunBatchIn(dir, With(Csv, {"--output", name}));
        EXPECT_EQ(r.ending, ExitedWith(0)) << name << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadFile(dir / "kept.csv"), plain.out);
    EXPECT_EQ(static_cast<int>(fs::status(dir / "kept.csv").permissions()), 0640);
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(ReadFile(dir / "target.csv"), plain.out);
    EXPECT_EQ(ReadFile(dir / longest), plain.out);
    EXPECT_EQ(Entries(dir), 4u);
}

// Refused with one line before the search, the file as it was, nothing left beside it.
TEST(OutputKinds, WhatCannotBeReplacedIsRefusedWithOneLine)
{
    const TempDir temp("kinds");
    const fs::path& dir = temp.path();
    fs::create_directory(dir / "a-directory");
    std::ofstream(dir / "read-only.csv") << "kept";
    fs::permissions(dir / "read-only.csv", fs::perms::owner_read);
    std::ofstream(dir / "tmpl.dat") << "a classic run's lines";
    const int holder = open((dir / "tmpl.dat").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);  // as a classic run holds its result file
    const struct {
        std::vector<std::string> more;
        int status;
        std::string said;
    } cases[] = {
        {{"--output", "a-directory"}, 5, "a-directory: is a directory"},
        {{"--chart", "a-directory"}, 5, "a-directory: is a directory"},
        {{"--output", "read-only.csv"}, 5, "read-only.csv: is read-only"},
        {{"--output", "tmpl.dat"}, 5, "tmpl.dat: in use by another run"},
        {{"--output", "same.svg", "--chart", "same.svg"}, 2, "--chart"},
        {{"--output", "read-only.csv", "--chart", "read-only.csv"}, 2, "--chart"},
    };
    const std::size_t before = Entries(dir);
    for (const auto& c : cases) {
        const std::string shown = c.more[0] + " " + c.more[1];
        const BatchRun r = RunBatchIn(dir, With(Csv, c.more));
        EXPECT_EQ(r.ending, ExitedWith(c.status)) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << shown << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        EXPECT_EQ(Entries(dir), before) << shown;
    }
    EXPECT_EQ(ReadFile(dir / "read-only.csv"), "kept");
    EXPECT_EQ(ReadFile(dir / "tmpl.dat"), "a classic run's lines");
    close(holder);
}

}  // namespace
}  // namespace pe::e2e

namespace pe::e2e {
namespace {

// A chart and a table of one run change together: a table that cannot be
// written leaves the old chart.
TEST(OutputKinds, AChartAndItsTableAreReplacedBothOrNeither)
{
    const TempDir temp("kinds");
    const fs::path& dir = temp.path();
    // A full device of the test's own (root only), never the system's.
    if (mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "no device node without root";
    }
    std::ofstream(dir / "year.svg") << "the old chart";
    const BatchRun r = RunBatchIn(dir, With(Csv, {"--output", "full", "--chart", "year.svg", "--days", "400"}));
    EXPECT_EQ(r.ending, ExitedWith(101)) << r.err;
    EXPECT_NE(r.err.find("full"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir / "year.svg"), "the old chart");
    EXPECT_EQ(Entries(dir), 2u);
}

// The calendar's last date ends a table run short of its dates: the heading
// says the dates written and the run says why, in every format of a named zone.
TEST(CalendarEnd, TableRunsSayHowManyOfTheDatesWereWritten)
{
    const TempDir temp("kinds");
    const fs::path& dir = temp.path();
    const std::vector<std::string> late = {"--method", "classic", "--latitude", "44.4139", "--longitude",
                                           "1.7397541", "--planet", "jupiter", "--event", "transit",
                                           "--start", "32767-12-25", "--tz", "UTC"};
    const struct {
        std::vector<std::string> more;
        std::string said;
        std::size_t rows;  // lines of output with the year 32767
    } cases[] = {
        {{"--days", "10", "--format", "table"}, "7 of 10 dates written", 7},
        {{"--days", "10", "--format", "csv"}, "7 of 10 dates written", 7},
        {{"--days", "10", "--format", "jsonl"}, "7 of 10 dates written", 7},
        {{"--days", "10", "--format", "classic"}, "7 of 10 lines written", 7},
        {{"--days", "7", "--format", "table"}, "", 7},  // exactly the dates left: no note
    };
    for (const auto& c : cases) {
        const std::string shown = c.more[1] + " " + c.more[3];
        const BatchRun r = RunBatchIn(dir, With(late, c.more));
        EXPECT_EQ(r.ending, ExitedWith(0)) << shown << r.err;
        EXPECT_EQ(r.err, c.said.empty() ? "" : "planet-events: the calendar ends on 31 December 32767: " + c.said + "\n")
            << shown;
        std::size_t rows = 0;  // the lines of a date (a table's, a CSV row, a JSON object, a classic line)
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            rows += line.rfind("32767-12-", 0) == 0 || line.find("\"32767-12-") != std::string::npos ||
                    line.find(".12.32767") != std::string::npos;
        EXPECT_EQ(rows, c.rows) << shown << r.out;
        if (c.more.back() == "table") {
            EXPECT_NE(r.out.find("32767-12-25 to 32767-12-31."), std::string::npos) << r.out;
        }
    }
}

}  // namespace
}  // namespace pe::e2e
