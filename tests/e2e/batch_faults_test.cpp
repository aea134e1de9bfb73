// Batch runs under faults of their surroundings: a full disk, the end of the
// calendar, two runs at once, a stalled console, signals, closed streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

using test::TempDir;

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The console's lines (LF) as the file holds them (CR LF).
std::string AsFileLines(const std::string& console)
{
    std::string bytes;
    for (const char c : console) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

long LineCount(const std::string& bytes) { return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')); }

const std::vector<std::string> JupiterTransits = {"--planet", "jupiter", "--event", "transit",
                                                  "--start", "2000-01-01"};

// A tmpfs of `bytes` mounted on a new directory, where the system allows it.
class SmallTmpfs {
public:
    explicit SmallTmpfs(long bytes)
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_) umount(dir_.path().c_str());
    }
    bool Mounted() const { return mounted_; }
    const fs::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    bool mounted_ = false;
};

// A write that fails part-way (a full disk, a file size limit) leaves a file
// of complete lines, and the console has shown exactly those lines.
void ExpectCutAtACompleteLineAndShownInStep(const ChildProcess& run, const fs::path& file)
{
    const std::string bytes = FileBytes(file);
    EXPECT_TRUE(bytes.empty() || (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0))
        << "the file ends inside a line: ..." << bytes.substr(bytes.size() > 60 ? bytes.size() - 60 : 0);
    EXPECT_EQ(AsFileLines(run.Out()), bytes) << "the console and the file differ";
    const long lines = LineCount(bytes);
    EXPECT_NE(run.Err().find(file.string() + ": "), std::string::npos) << run.Err();
    EXPECT_NE(run.Err().find("the file holds " + std::to_string(lines) + " complete line"), std::string::npos)
        << run.Err();
}

TEST(DiskFull, TheFileEndsInItsLastCompleteLineAndTheConsoleShowsOnlyItsLines)
{
    // Each line is 50 bytes with its CR LF. The limit falls inside a line,
    // at a line end, before the first line, and far into the walk (where
    // earlier writes succeeded); three days fail only at the final close.
    const struct {
        long days;
        long long limit;
        long lines;  // the file then holds (-1: lines differ in length, any number)
    } cases[] = {{3, 120, 2}, {3, 100, 2}, {3, 30, 0}, {20000, 200000, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, " << c.limit << " bytes");
        const TempDir dir;
        ChildSetup setup;
        setup.args = With(JupiterTransits, {"--days", std::to_string(c.days), "--dir", dir.path().string()});
        setup.fileSizeLimit = c.limit;
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(101)) << run.Err();
        ExpectCutAtACompleteLineAndShownInStep(run, dir.path() / "tmpl.dat");
        if (c.lines >= 0) {
            EXPECT_EQ(LineCount(FileBytes(dir.path() / "tmpl.dat")), c.lines);
        }
    }
}

TEST(DiskFull, OnAFullFileSystemTheSame)
{
    SmallTmpfs disk(8 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << std::strerror(errno);
    for (const long days : {3L, 100000L}) {
        SCOPED_TRACE(testing::Message() << days << " days");
        // Fill the disk so that even three days do not fit.
        if (days == 3) std::ofstream(disk.path() / "filler") << std::string(8 * 1024 - 60, 'x');
        ChildSetup setup;
        setup.args = With(JupiterTransits, {"--days", std::to_string(days), "--dir", disk.path().string()});
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(101)) << run.Err();
        ExpectCutAtACompleteLineAndShownInStep(run, disk.path() / "tmpl.dat");
        std::error_code ignored;
        fs::remove(disk.path() / "tmpl.dat", ignored);
    }
}

// Every write that fails says why, as the classic result file does: a file
// over the size limit, a full device, whether the table goes to a file,
// to standard output or to a chart; and no temporary file is left.
TEST(DiskFull, EveryWriteErrorNamesItsReason)
{
    const std::vector<std::string> year = {"--planet", "all", "--event", "all", "--days", "400"};
    struct Case {
        std::vector<std::string> args;
        bool toFile;      // standard output to a file of the directory
        bool full;        // the writes go to /dev/full instead of a size limit
        std::string err;  // the report's end
    } cases[] = {
        {With(year, {"--format", "csv", "--output", "out.csv"}), false, false, "out.csv: File too large\n"},
        {With(year, {"--format", "csv"}), true, false, "standard output: File too large\n"},
        {With(year, {"--chart", "big.svg"}), false, false, "big.svg: File too large\n"},
        {{"--tonight", "--lat", "44N", "--lon", "26E", "--tz", "Europe/Bucharest", "--format", "table"}, true, false,
         "standard output: File too large\n"},
        {With(year, {"--format", "csv", "--output", "/dev/full"}), false, true, "/dev/full: No space left on device\n"},
        {With(year, {"--format", "csv"}), false, true, "standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.back());
        const TempDir dir;
        ChildSetup setup;
        setup.args = c.args;
        setup.directory = dir.path();
        if (!c.full) setup.fileSizeLimit = 100;
        const int out = c.toFile ? open((dir.path() / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                        : c.full && c.args.back() != "/dev/full" ? open("/dev/full", O_WRONLY)
                                                                 : -1;
        if (out >= 0) setup.out = out;
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(101)) << run.Err();
        if (out >= 0) close(out);
        const std::string& err = run.Err();
        EXPECT_TRUE(err.size() >= c.err.size() && err.compare(err.size() - c.err.size(), c.err.size(), c.err) == 0)
            << err;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_TRUE(entry.path().filename() == "stdout.txt") << "left: " << entry.path();
    }
}

// Out of memory (a century's chart under a memory limit): one line, its
// documented status, and the chart's temporary file gone with the run.
TEST(OutOfMemory, ABatchRunEndsWithOneLineAndNoTemporaryFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    for (const long long limit : {150LL << 20, 300LL << 20}) {
        SCOPED_TRACE(testing::Message() << (limit >> 20) << " MiB");
        const TempDir dir;
        ChildSetup setup;
        setup.args = {"--planet", "all", "--event", "all", "--start", "2000-01-01", "--days", "36500", "--chart",
                      "big.svg"};
        setup.directory = dir.path();
        setup.memoryLimit = limit;
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(71)) << run.Err();
        EXPECT_EQ(run.Err(), "planet-events: out of memory: ask for fewer dates, bodies or events (or allow more "
                             "memory)\n");
        EXPECT_TRUE(fs::is_empty(dir.path())) << "a file is left";
    }
}

TEST(CalendarEnd, TheLastDateHasItsLineForEveryZoneAndTheShortfallIsSaid)
{
    for (const char* zone : {"-12", "-5", "0", "1", "14"}) {
        SCOPED_TRACE(std::string("zone ") + zone);
        const TempDir dir;
        ChildSetup setup;
        setup.args = {"--planet", "jupiter", "--event", "transit", "--start", "32767-12-30", "--days", "5",
                      "--zone", zone, "--dir", dir.path().string(), "--quiet"};
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0)) << run.Err();
        const std::string bytes = FileBytes(dir.path() / "tmpl.dat");
        ASSERT_EQ(LineCount(bytes), 2) << bytes;
        EXPECT_NE(bytes.find("Jupiter trecere la meridian 31.12.32767 :   "), std::string::npos) << bytes;
        EXPECT_NE(run.Err().find("2 of 5 lines"), std::string::npos) << run.Err();
    }
    // Asked for exactly the dates that are left: no note.
    const TempDir dir;
    ChildSetup setup;
    setup.args = {"--planet", "4", "--event", "3", "--start", "32767-12-30", "--days", "2", "--zone", "0",
                  "--latitude", "44.4139", "--dir", dir.path().string(), "--quiet"};
    ChildProcess run(setup);
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    EXPECT_EQ(run.Err(), "");
    EXPECT_EQ(LineCount(FileBytes(dir.path() / "tmpl.dat")), 2);
}

// A refused value is shown with its control bytes escaped, so that a typed
// escape sequence, bell or carriage return does nothing to the terminal;
// --days has one range, however many digits.
TEST(BadValues, AreShownEscapedAndDaysHaveOneRange)
{
    // The value as typed (escaped), the bound in plain numbers, and why it is that.
    const auto days = [](const std::string& got) {
        return "planet-events: --days: expected a number of dates from 1 to 23,936,779 (every date of the years "
               "-32768 to 32767), got '" + got + "'";
    };
    const struct {
        std::vector<std::string> args;
        std::string said;  // the first line of the error output
    } cases[] = {
        {{"--days", "1\x1b[2J"}, days("1\\x1b[2J")},
        {{"--days", "0"}, days("0")},
        {{"--days", "-5"}, days("-5")},
        {{"--days", "23936780"}, days("23936780")},
        {{"--days", "999999999999"}, days("999999999999")},
        {{"--days", "9999999999999"}, days("9999999999999")},
        {{"--tz", "Europe/\x1b]0;owned\x07"},
         "planet-events: --tz: 'Europe/\\x1b]0;owned\\x07': not a name of the tz database (a name like Europe/Paris)"},
        {{"--planet", "4\r\x7f\xc2\x9b"},
         "planet-events: --planet: expected 1-7, a planet's name, sun, moon or all, got '4\\x0d\\x7f\\u009b'"},
        {{"--x\x1b[31m"}, "planet-events: unknown option '--x\\x1b[31m'"},
        {{"--days"}, "planet-events: --days: missing its value"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        ChildSetup setup;
        setup.args = With(JupiterTransits, c.args);
        setup.directory = dir.path();
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(2)) << c.said;
        const std::string& err = run.Err();
        EXPECT_EQ(err.substr(0, err.find('\n')), c.said);
        EXPECT_TRUE(std::none_of(err.begin(), err.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return (b < 0x20 && b != '\n') || b == 0x7f;
        })) << c.said;
    }
    // The longest span is taken, and the calendar's end is said as ever.
    ChildSetup longest;
    longest.args = With(JupiterTransits, {"--days", "23936779", "--start", "32767-12-31", "--quiet", "--zone", "0"});
    longest.directory = dir.path();
    ChildProcess run(longest);
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0)) << run.Err();
    EXPECT_NE(run.Err().find("1 of 23936779 lines written"), std::string::npos) << run.Err();
}

// A single argument is a batch run, not the dialog: --help and --version
// write their text to standard output and end.
TEST(OneArgument, HelpAndVersionAreAnsweredWithoutTheDialog)
{
    const struct {
        const char* arg;
        const char* begins;
    } cases[] = {{"--help", "usage: planet-events"}, {"--version", "planet-events "}};
    const TempDir dir;
    for (const auto& c : cases) {
        ChildSetup setup;
        setup.args = {c.arg};
        setup.directory = dir.path();
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0)) << c.arg;
        EXPECT_EQ(run.Out().rfind(c.begins, 0), 0u) << c.arg << ": " << run.Out().substr(0, 80);
        EXPECT_EQ(run.Out().find("<Esc>"), std::string::npos) << c.arg << ": the banner";
        EXPECT_EQ(run.Err(), "") << c.arg;
    }
}

TEST(TwoRuns, TheSecondCannotHaveTheFileInUseAndTouchesNothing)
{
    const TempDir dir;
    ChildSetup first;
    first.args = With(JupiterTransits, {"--days", "2000000", "--quiet", "--dir", dir.path().string()});
    ChildProcess jupiter(first);
    const fs::path file = dir.path() / "tmpl.dat";
    const auto deadline = Clock::now() + Patience;
    const auto size = [&] {
        std::error_code missing;
        const std::uintmax_t bytes = fs::file_size(file, missing);
        return missing ? 0 : bytes;
    };
    while (size() < 100000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    ChildSetup second;
    second.args = {"--planet", "mars", "--event", "transit", "--days", "100000", "--quiet",
                   "--dir", dir.path().string()};
    ChildProcess mars(second);
    EXPECT_EQ(mars.WaitForEnd(), ExitedWith(5));
    EXPECT_NE(mars.Err().find(file.string() + ": in use by another run"), std::string::npos) << mars.Err();

    jupiter.Signal(SIGTERM);
    EXPECT_EQ(jupiter.WaitForEnd(), ExitedWith(128 + SIGTERM));
    const std::string bytes = FileBytes(file);
    ASSERT_GT(bytes.size(), 100000u);
    EXPECT_EQ(bytes.find("Marte"), std::string::npos) << "the second run wrote into the file";
    EXPECT_EQ(bytes.compare(0, 7, "Jupiter"), 0) << "the second run emptied the file";
    EXPECT_EQ(bytes.compare(bytes.size() - 2, 2, "\r\n"), 0);
}

// Waits until the file has stopped growing for a while: the run is blocked.
void AwaitStalled(const fs::path& file)
{
    const auto deadline = Clock::now() + Patience;
    std::error_code missing;
    std::uintmax_t last = 0;
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        const std::uintmax_t size = fs::file_size(file, missing);
        if (missing || size != last) {
            last = missing ? 0 : size;
            since = Clock::now();
        } else if (size > 0 && Clock::now() - since > std::chrono::milliseconds(300)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(Signals, EndARunBlockedOnAStalledConsolePromptlyWithTheFileInCompleteLines)
{
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(testing::Message() << "signal " << sig);
        const TempDir dir;
        int stalled[2];
        ASSERT_EQ(pipe(stalled), 0);
        ChildSetup setup;
        setup.args = With(JupiterTransits, {"--days", "100000", "--dir", dir.path().string()});
        setup.out = stalled[1];  // nobody reads it
        ChildProcess run(setup);
        close(stalled[1]);
        AwaitStalled(dir.path() / "tmpl.dat");
        run.Signal(sig);
        EXPECT_EQ(run.WaitForEnd(std::chrono::seconds(10)), ExitedWith(128 + sig)) << run.Err();
        close(stalled[0]);
        const std::string bytes = FileBytes(dir.path() / "tmpl.dat");
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.compare(bytes.size() - 2, 2, "\r\n"), 0);
        EXPECT_LT(LineCount(bytes), 100000);
    }
}

TEST(StandardStreams, ClosedOnesAreTakenAsDevNull)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        int in, out, err;
        int status;
        long lines;  // in tmpl.dat, or -1 for no file
    } cases[] = {
        // The interactive program ends at the banner as with </dev/null.
        {"input closed", {}, Closed, DevNull, Captured, 0, -1},
        {"output closed", {}, DevNull, Closed, Captured, 0, -1},
        {"all closed", {}, Closed, Closed, Closed, 0, -1},
        // No console line may go into the result file.
        {"batch, output closed", With(JupiterTransits, {"--days", "3"}), DevNull, Closed, Captured, 0, 3},
        {"batch, all closed", With(JupiterTransits, {"--days", "3"}), Closed, Closed, Closed, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        ChildSetup setup;
        setup.args = c.args;
        setup.directory = dir.path();
        setup.in = c.in;
        setup.out = c.out;
        setup.err = c.err;
        ChildProcess run(setup);
        EXPECT_EQ(run.WaitForEnd(std::chrono::seconds(20)), ExitedWith(c.status)) << run.Err();
        EXPECT_EQ(run.Err(), "");
        if (c.lines < 0) {
            EXPECT_TRUE(fs::is_empty(dir.path()));
        } else {
            const std::string bytes = FileBytes(dir.path() / "tmpl.dat");
            EXPECT_EQ(LineCount(bytes), c.lines) << bytes;
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), c.lines) << bytes;
        }
    }
}

}  // namespace
}  // namespace pe::e2e
