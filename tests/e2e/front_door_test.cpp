// The batch program as a new user meets it: places by name, a site in
// degrees, the zone either brings, short errors, and a pipe closed early.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

using test::TempDir;

namespace fs = std::filesystem;

std::size_t Files(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// A mistyped option or value: its line, the hint of --help, status 2; never
// the whole help, nothing on standard output, no file.
TEST(ShortErrors, OneLineThenTheHintOfHelp)
{
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--palnet", "venus", "--event", "rise"}, "planet-events: unknown option '--palnet' (did you mean --planet?)"},
        {{"--planet", "venus", "--event", "rise", "--lat", "44.4X"},
         "planet-events: --lat: expected degrees from -90 to 90, or 0 to 90 with N or S (44.43N), got '44.4X'"},
        {{"--planet", "venus", "--event", "rise", "--days"}, "planet-events: --days: missing its value"},
        {{"--planet", "pluto", "--event", "rise"},
         "planet-events: --planet: expected 1-7, a planet's name, sun, moon or all, got 'pluto'"},
    };
    for (const auto& c : cases) {
        const TempDir temp("front");
        const fs::path& dir = temp.path();
        const BatchRun run = RunBatchIn(dir, c.args);
        EXPECT_EQ(run.ending, ExitedWith(2)) << c.line;
        EXPECT_EQ(run.err, std::string(c.line) + "\ntry 'planet-events --help'\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Files(dir), 0u) << c.line;
    }
}

// A place by name brings its site and zone; a mistyped one is one line with
// the close names; --find-place lists them.
TEST(Places, ByNameWithTheirZoneOrCloseNamesWhenMistyped)
{
    const TempDir temp("front");
    const fs::path& dir = temp.path();
    const std::vector<std::string> sunrise = {"--planet", "sun", "--event", "rise", "--format", "csv",
                                              "--start", "2027-07-01", "--days", "1"};
    std::vector<std::string> args = sunrise;
    args.insert(args.end(), {"--place", "New York"});
    const BatchRun york = RunBatchIn(dir, args);
    ASSERT_EQ(york.ending, ExitedWith(0)) << york.err;
    EXPECT_EQ(york.err, "");
    // New York's sunrise on 1 July 2027: 5:28 EDT, as the published tables give it.
    EXPECT_NE(york.out.find("2027-07-01,sun,rise,05:28:"), std::string::npos) << york.out;
    EXPECT_NE(york.out.find(",-04:00,"), std::string::npos) << york.out;

    // The same site in degrees: the same row, and the zone of the nearest place said.
    args = sunrise;
    args.insert(args.end(), {"--lat", "40.71427N", "--lon", "74.00597W"});
    const BatchRun degrees = RunBatchIn(dir, args);
    ASSERT_EQ(degrees.ending, ExitedWith(0)) << degrees.err;
    EXPECT_EQ(degrees.out, york.out);
    EXPECT_EQ(degrees.err.rfind("planet-events: zone America/New_York, of the nearest place, New York, ", 0), 0u)
        << degrees.err;
    EXPECT_EQ(Lines(degrees.err), 1u) << degrees.err;

    args = sunrise;
    args.insert(args.end(), {"--place", "Bucharset"});
    const BatchRun mistyped = RunBatchIn(dir, args);
    EXPECT_EQ(mistyped.ending, ExitedWith(2));
    EXPECT_EQ(mistyped.err, "planet-events: --place: no place named 'Bucharset'; did you mean 'Bucharest, RO'?\n");
    EXPECT_EQ(mistyped.out, "");

    const BatchRun found = RunBatchIn(dir, {"--find-place", "cluj"});
    EXPECT_EQ(found.ending, ExitedWith(0)) << found.err;
    EXPECT_NE(found.out.find("\nCluj-Napoca  Cluj   Romania  46.7667N   23.6000E  Europe/Bucharest"), std::string::npos)
        << found.out;
    const BatchRun nothing = RunBatchIn(dir, {"--find-place", "Qqqqqq"});
    EXPECT_EQ(nothing.ending, ExitedWith(1));
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(Files(dir), 0u);
}

// Standard output closed by its reader (`| head`): no message, status 141,
// no temporary file; the classic result file keeps whole lines.
TEST(ClosedPipe, EndsTheRunSilentlyWith141AndLeavesNoTemporaryFile)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t files;  // left in the directory
    } cases[] = {
        {"csv and a chart", {"--planet", "all", "--event", "all", "--format", "csv", "--chart", "c.svg"}, 0},
        {"table", {"--planet", "all", "--event", "all", "--format", "table", "--method", "classic"}, 0},
        {"classic", {"--planet", "venus", "--event", "rise", "--zone", "2", "--latitude", "44"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir temp("front");
        const fs::path& dir = temp.path();
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        ChildSetup setup;
        setup.args = c.args;
        setup.args.insert(setup.args.end(), {"--start", "2000-01-01", "--days", "36000"});
        setup.directory = dir;
        setup.out = fds[1];
        ChildProcess run(setup);
        close(fds[1]);
        char some[512];
        ASSERT_GT(read(fds[0], some, sizeof some), 0);  // the reader takes the first lines and goes
        close(fds[0]);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(141)) << run.Err();
        EXPECT_EQ(run.Err(), "");
        EXPECT_EQ(Files(dir), c.files);
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string bytes;
            FILE* f = fopen(entry.path().c_str(), "rb");
            ASSERT_NE(f, nullptr);
            for (int ch; (ch = fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(ch));
            fclose(f);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(bytes.back(), '\n') << entry.path() << ": whole lines";
        }
    }
}

}  // namespace
}  // namespace pe::e2e
