// The interactive program, run for real on a pseudo-terminal: banner,
// dialog, walk, summary, result file, terminal modes and signals.
#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "pty_session.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The dialog's questions, in the order they are asked.
enum Question { Year, Month, Day, Latitude, Longitude, Zone, Planet, Event, QuestionCount };
using Answers = std::array<std::string, QuestionCount>;

const std::array<std::string, QuestionCount> Prompts = {
    Blanks(32) + "ANUL = ",
    Blanks(32) + "LUNA = ",
    Blanks(32) + "ZIUA = ",
    Blanks(19) + "LATITUDINEA ( Pt. Bucuresti  44.4139 ) = ",
    Blanks(17) + "LONGITUDINEA ( Pt. Bucuresti  1.7397541 ) = ",
    Blanks(31) + "FUSUL ORAR = ",
    Blanks(15) + "INDICE PLANETA (1=Mercur,2=Venus,3=Marte,..) = ",
    Blanks(10) + "INDICE FENOMEN (1=Rasarit,2=Apus,3=Trecere la meridian) = ",
};

// Jupiter's meridian transits seen from Bucharest from 1 January 2000, and the first line they give.
const Answers JupiterTransits = {"2000", "1", "1", "44.4139", "1.7397541", "2", "4", "3"};
const std::string FirstJupiterTransit = "Jupiter trecere la meridian  1. 1.2000 :   19  9";

const std::vector<std::string> Summary = {
    "",
    "REZULTATELE IN TIMP LEGAL LOCAL IN FISIERE :",
    "        \"raspl.dat\" - rasarit         ",
    "  \"tmpl.dat\" - trecere la meridian         ",
    "          \"appl.dat\" - apus         ",
};

bool InKeyMode(const termios& t)
{
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FilesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
}

// Waits for the whole banner and for the terminal to take single keys.
void AwaitBannerKey(PtySession& run)
{
    ASSERT_TRUE(run.Expect(Blanks(30) + "<Esc> pentru iesire")) << run.Output();
    ASSERT_TRUE(run.WaitForModes(InKeyMode)) << "the banner waits for a key in line mode";
}

// Answers the questions from `from` up to (not including) `to`, each when
// its prompt has appeared.
void AnswerDialog(PtySession& run, const Answers& answers, int from = Year, int to = QuestionCount)
{
    for (int q = from; q < to; ++q) {
        ASSERT_TRUE(run.Expect(Prompts[q])) << "no prompt " << Prompts[q] << "\n" << run.Output();
        run.Send(answers[q] + "\r");
    }
}

// Drives a run to the prompt of question `at`, the questions before it
// answered from `answers`; QuestionCount stops at the banner's key.
void DriveTo(PtySession& run, int at, const Answers& answers = JupiterTransits)
{
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    if (at == QuestionCount) return;
    run.Send("\r");
    ASSERT_NO_FATAL_FAILURE(AnswerDialog(run, answers, Year, at));
    ASSERT_TRUE(run.Expect(Prompts[at])) << "no prompt " << Prompts[at] << "\n" << run.Output();
}

// Passes the banner and the whole dialog.
void StartWalk(PtySession& run, const Answers& answers)
{
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\r");
    AnswerDialog(run, answers);
}

// The lines on the screen after the dialog (results, then perhaps the summary).
std::vector<std::string> AfterDialog(const std::string& output)
{
    const auto screens = Screens(output);
    return screens.size() >= 4 ? screens[3] : std::vector<std::string>{};
}

// Waits until the walk has shown `count` result lines.
bool AwaitResultLines(PtySession& run, std::size_t count)
{
    return run.WaitUntil([count](const std::string& output) {
        // Only complete lines count; a line end follows each one.
        const auto lines = AfterDialog(output);
        return lines.size() > count || (lines.size() == count && !output.empty() && output.back() == '\n');
    });
}

// The result lines among the lines after the dialog: all of them, or all before the summary.
std::vector<std::string> ResultLines(std::vector<std::string> lines)
{
    if (lines.size() >= Summary.size() &&
        std::equal(Summary.begin(), Summary.end(), lines.end() - static_cast<long>(Summary.size())))
        lines.resize(lines.size() - Summary.size());
    return lines;
}

std::string WithCrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The file holds exactly the result lines the console showed, CR LF after each.
void ExpectFileHoldsWhatWasShown(const PtySession& run, const std::string& fileName)
{
    const std::vector<std::string> shown = ResultLines(AfterDialog(run.Output()));
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(FilesIn(run.Directory()), std::vector<std::string>{fileName});
    EXPECT_EQ(FileBytes(run.Directory() / fileName), WithCrLf(shown));
}

// "dd.mm.yyyy" of a result line that has the given planet and phenomenon word.
std::string DateOf(const std::string& line, const std::string& prefix)
{
    if (line.compare(0, prefix.size(), prefix) != 0) return "not a line of " + prefix + ": " + line;
    return line.substr(prefix.size(), 10);
}

// The dates of the walk, one day after another, in the Gregorian calendar.
std::vector<std::string> WalkDates(int day, int month, int year, std::size_t count)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<std::string> dates;
    char text[64];
    while (dates.size() < count) {
        std::snprintf(text, sizeof text, "%2d.%2d.%4d", day, month, year);
        dates.push_back(text);
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        const int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

TEST(Banner, EscEndsTheRunWithOnlyTheBannerShownAndNoFile)
{
    PtySession run;
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\x1b");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));

    const auto screens = Screens(run.Output());
    ASSERT_EQ(screens.size(), 2u) << "the screen is cleared once, before the banner\n" << run.Output();
    const std::vector<std::string>& banner = screens[1];
    ASSERT_EQ(banner.size(), 9u) << run.Output();
    const std::vector<std::string> expected = {
        Blanks(6) + "ACEST PROGRAM CALCULEAZA RASARITUL,APUSUL SAU TRECEREA LA MERIDIAN" + Blanks(1),
        Blanks(34) + "A PLANETELOR" + Blanks(27),
        "",
        banner[3],  // the credit line is free
        "",
        "",
        Blanks(35) + "Apasati :",
        Blanks(26) + "<Enter> pentru continuare",
        Blanks(30) + "<Esc> pentru iesire",
    };
    EXPECT_EQ(banner, expected);
    EXPECT_FALSE(banner[3].empty());
    EXPECT_TRUE(FilesIn(run.Directory()).empty());
}

struct Phenomenon {
    const char* answer;
    const char* word;
    const char* fileName;
};

void PrintTo(const Phenomenon& kind, std::ostream* out) { *out << kind.fileName; }

class FullRun : public testing::TestWithParam<Phenomenon> {};

TEST_P(FullRun, ShowsDialogResultsAndSummaryAndFilesExactlyTheLinesShown)
{
    const Phenomenon& kind = GetParam();
    Answers answers = JupiterTransits;
    answers[Event] = kind.answer;

    PtySession run;
    ASSERT_NO_FATAL_FAILURE(StartWalk(run, answers));
    ASSERT_TRUE(AwaitResultLines(run, 5)) << run.Output();
    run.Send("x");
    ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));

    const auto screens = Screens(run.Output());
    ASSERT_EQ(screens.size(), 4u) << "banner, dialog, results: three clearings\n" << run.Output();
    std::vector<std::string> dialog = {"", Blanks(20) + "CIND VA PLICTISITI APASATI O TASTA !" + Blanks(10),
                                       "", "", Blanks(30) + "data de start : "};
    for (int q = Year; q < QuestionCount; ++q) {
        if (q == Latitude) {
            dialog.push_back("");
            dialog.push_back(Blanks(26) + "locul de observatie : ");
        }
        if (q == Planet) dialog.push_back("");
        dialog.push_back(Prompts[q] + answers[q]);  // the answer as the terminal echoed it
    }
    EXPECT_EQ(screens[2], dialog);

    const std::vector<std::string>& after = screens[3];
    ASSERT_GT(after.size(), Summary.size());
    EXPECT_EQ(std::vector<std::string>(after.end() - static_cast<long>(Summary.size()), after.end()), Summary);
    const std::vector<std::string> results = ResultLines(after);
    ASSERT_GE(results.size(), 5u);
    if (kind.answer == std::string("3")) {
        EXPECT_EQ(results[0], FirstJupiterTransit);
    }
    // One line for every date from the start date on, in order.
    std::vector<std::string> dates;
    for (const std::string& line : results) dates.push_back(DateOf(line, std::string("Jupiter ") + kind.word + " "));
    EXPECT_EQ(dates, WalkDates(1, 1, 2000, results.size()));

    ExpectFileHoldsWhatWasShown(run, kind.fileName);
}

INSTANTIATE_TEST_SUITE_P(EachPhenomenon, FullRun,
                         testing::Values(Phenomenon{"1", "rasarit", "raspl.dat"},
                                         Phenomenon{"2", "apus", "appl.dat"},
                                         Phenomenon{"3", "trecere la meridian", "tmpl.dat"}),
                         [](const auto& info) { return std::string(info.param.fileName).substr(0, 4); });

TEST(Dialog, AnAnswerThatIsNoNumberEndsTheRunWithError106AndNoFile)
{
    const struct {
        Question question;
        const char* answer;
    } cases[] = {
        {Year, "abc"}, {Month, "12x"}, {Latitude, "44,4139"}, {Longitude, "--1.7"}, {Zone, "2.5"}, {Event, "3e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Prompts[c.question] + c.answer);
        PtySession run;
        ASSERT_NO_FATAL_FAILURE(DriveTo(run, c.question));
        run.Send(std::string(c.answer) + "\r");
        ASSERT_TRUE(run.Expect("Runtime error 106")) << run.Output();
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(106));
        EXPECT_TRUE(FilesIn(run.Directory()).empty());
        const std::size_t answered = run.Output().find(Prompts[c.question] + c.answer);
        ASSERT_NE(answered, std::string::npos);
        EXPECT_EQ(run.Output().find(Prompts[c.question], answered + 1), std::string::npos)
            << "asked again after an invalid number";
    }
}

TEST(Dialog, AnAnswerOutOfRangeIsAskedAgainWithTheSamePrompt)
{
    const struct {
        Question question;
        const char* answer;
    } cases[] = {
        {Month, "13"}, {Month, "0"}, {Day, "32"}, {Zone, "15"}, {Zone, "-13"}, {Planet, "9"}, {Planet, "0"}, {Event, "4"},
        {Latitude, "1000"}, {Latitude, "-90.01"}, {Latitude, "180"},
        {Longitude, "26.1"}, {Longitude, "-12.5"}, {Longitude, "1e30"},
        // Beyond what a stored real holds: out of range too, never stored.
        {Latitude, "1e39"}, {Longitude, "-1.7e38"}, {Latitude, "1e99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Prompts[c.question] + c.answer);
        PtySession run;
        ASSERT_NO_FATAL_FAILURE(DriveTo(run, c.question));
        run.Send(std::string(c.answer) + "\r");
        ASSERT_TRUE(run.Expect(Prompts[c.question])) << "not asked again\n" << run.Output();
        run.Send(JupiterTransits[c.question] + "\r");
        ASSERT_NO_FATAL_FAILURE(AnswerDialog(run, JupiterTransits, c.question + 1));
        // The answer given the second time is the one used.
        ASSERT_TRUE(run.Expect(FirstJupiterTransit + "\r\n")) << run.Output();
        run.Send("x");
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
        const auto screens = Screens(run.Output());
        ASSERT_EQ(screens.size(), 4u);
        const auto& dialog = screens[2];
        const auto asked = std::find(dialog.begin(), dialog.end(), Prompts[c.question] + c.answer);
        ASSERT_NE(asked, dialog.end());
        ASSERT_NE(asked + 1, dialog.end());
        EXPECT_EQ(asked[1], Prompts[c.question] + JupiterTransits[c.question]);
    }
}

TEST(Walk, EveryKeyEndsItEvenThoseThatWouldSignalOrStopOutput)
{
    const struct {
        const char* what;
        const char* key;
    } cases[] = {
        {"a letter", "x"},   {"Enter", "\r"},       {"Ctrl+C", "\x03"}, {"Ctrl+\\", "\x1c"},
        {"Ctrl+Z", "\x1a"},  {"Ctrl+S", "\x13"},    {"an arrow", "\x1b[A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession run;
        ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
        ASSERT_TRUE(AwaitResultLines(run, 3)) << run.Output();
        ASSERT_TRUE(InKeyMode(run.Modes()));
        run.Send(c.key);
        ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
        ExpectFileHoldsWhatWasShown(run, "tmpl.dat");
    }
}

// Stopped (SIGTSTP, as Ctrl+Z in a shell or kill -TSTP) at the banner or in
// the walk: the terminal goes back to its modes as found; a shell then sets
// its own, line mode with echo; continued (SIGCONT, fg), the program takes
// its key mode back, and a key still ends the banner or the walk.
TEST(Terminal, AStopAndAContinueGiveTheShellItsModesAndTheProgramItsKeys)
{
    const struct {
        const char* where;
        bool walk;
    } cases[] = {{"at the banner", false}, {"in the walk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PtySession run;
        if (c.walk) {
            ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
            ASSERT_TRUE(AwaitResultLines(run, 3));
        } else {
            ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
        }
        ASSERT_TRUE(run.WaitForModes(InKeyMode));
        run.Signal(SIGTSTP);
        const termios found = run.InitialModes();
        ASSERT_TRUE(run.WaitForModes([&](const termios& t) { return t.c_lflag == found.c_lflag; }))
            << "the stopped program kept its key mode";
        // A shell continues a job only once it has seen it stopped: a
        // continue sent before the stop itself would be undone by it.
        ASSERT_TRUE(run.WaitForStop()) << "the program did not stop";
        termios shell = found;
        shell.c_lflag |= ICANON | ECHO | ISIG;
        run.SetModes(shell);
        run.Signal(SIGCONT);
        ASSERT_TRUE(run.WaitForModes(InKeyMode)) << "continued in the shell's line mode";
        run.Send(c.walk ? "q" : "\x1b");
        if (c.walk) {
            ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
        }
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0)) << run.Output();
        EXPECT_EQ(run.Modes().c_lflag, found.c_lflag);
    }
}

// Drives a run to one of its ends.
struct WayOut {
    const char* what;
    std::function<void(PtySession&)> drive;
    Ending ending;
};

const std::vector<WayOut>& WaysOut()
{
    static const std::vector<WayOut> ways = {
        {"Esc at the banner",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
             run.Send("\x1b");
         },
         ExitedWith(0)},
        {"a key during the walk",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
             ASSERT_TRUE(AwaitResultLines(run, 3));
             ASSERT_TRUE(InKeyMode(run.Modes())) << "the walk waits for a key in line mode";
             run.Send("q");
         },
         ExitedWith(0)},
        {"an invalid number",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(DriveTo(run, Year));
             run.Send("abc\r");
         },
         ExitedWith(106)},
        {"SIGTERM during the walk",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
             ASSERT_TRUE(AwaitResultLines(run, 3));
             run.Signal(SIGTERM);
         },
         ExitedWith(128 + SIGTERM)},
        {"SIGQUIT during the walk",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
             ASSERT_TRUE(AwaitResultLines(run, 3));
             run.Signal(SIGQUIT);
         },
         ExitedWith(128 + SIGQUIT)},
        {"SIGUSR1 during the walk",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
             ASSERT_TRUE(AwaitResultLines(run, 3));
             run.Signal(SIGUSR1);
         },
         ExitedWith(128 + SIGUSR1)},
        {"Ctrl+C at the banner",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
             run.Send("\x03");
         },
         ExitedWith(128 + SIGINT)},
        {"SIGINT during the dialog",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(DriveTo(run, Month));
             run.Signal(SIGINT);
         },
         ExitedWith(128 + SIGINT)},
    };
    return ways;
}

TEST(Terminal, ItsModesAreTheSameAfterTheRunAsBeforeOnEveryWayOut)
{
    // Starting modes that are not a new terminal's defaults, so that putting
    // back the defaults instead of what was found would show.
    const auto unusual = [](termios& t) {
        t.c_iflag |= IXANY;
        t.c_iflag &= ~IXOFF;
        t.c_lflag &= ~(ECHOCTL | ECHOKE);
        t.c_cc[VTIME] = 7;
        t.c_cc[VMIN] = 3;
    };
    for (const WayOut& way : WaysOut()) {
        SCOPED_TRACE(way.what);
        PtySession run({}, unusual);
        const termios before = run.InitialModes();
        way.drive(run);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.WaitForEnd(), way.ending) << run.Output();
        const termios after = run.Modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_TRUE(std::equal(std::begin(after.c_cc), std::end(after.c_cc), std::begin(before.c_cc)))
            << "control characters, VMIN or VTIME changed";
    }
}

TEST(Dialog, TakesTheFirstNumberOfEachTypedLineInLineModeWithEcho)
{
    PtySession run;
    ASSERT_NO_FATAL_FAILURE(DriveTo(run, Year));
    const termios dialog = run.Modes();
    EXPECT_EQ(dialog.c_lflag & (ICANON | ECHO | ISIG), ICANON | ECHO | ISIG);
    EXPECT_EQ(dialog.c_lflag, run.InitialModes().c_lflag);
    EXPECT_EQ(dialog.c_iflag, run.InitialModes().c_iflag);
    // The rest of a line is discarded: the month and the day wait for their own lines.
    Answers answers = JupiterTransits;
    answers[Year] = "1999 12 31";
    answers[Month] = "\t 5   9";
    answers[Day] = "\r  \r 3";  // empty lines first
    run.Send(answers[Year] + "\r");
    ASSERT_NO_FATAL_FAILURE(AnswerDialog(run, answers, Month));
    ASSERT_TRUE(AwaitResultLines(run, 1)) << run.Output();
    EXPECT_TRUE(InKeyMode(run.Modes()));
    run.Send(" ");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    const auto results = ResultLines(AfterDialog(run.Output()));
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(DateOf(results[0], "Jupiter trecere la meridian "), " 3. 5.1999");
}

TEST(Signals, DuringTheWalkTerminatingSignalsKeepTheFileAndSigintIsAKey)
{
    const struct {
        int sig;
        Ending ending;
        bool summary;
    } cases[] = {
        {SIGTERM, ExitedWith(143), false},
        {SIGHUP, ExitedWith(129), false},
        {SIGINT, ExitedWith(0), true},
        {SIGQUIT, ExitedWith(131), false},
        {SIGUSR1, ExitedWith(138), false},
        {SIGUSR2, ExitedWith(140), false},
        {SIGALRM, ExitedWith(142), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.sig);
        PtySession run;
        ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
        ASSERT_TRUE(AwaitResultLines(run, 5)) << run.Output();
        run.Signal(c.sig);
        EXPECT_EQ(run.WaitForEnd(), c.ending) << run.Output();
        const auto after = AfterDialog(run.Output());
        EXPECT_EQ(ResultLines(after).size() < after.size(), c.summary) << run.Output();
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front(), FirstJupiterTransit);
        ExpectFileHoldsWhatWasShown(run, "tmpl.dat");
    }
}

// Before the walk, at the banner or at a question: a key or a signal ends the
// run as it should, and leaves no file.
TEST(BeforeTheWalk, KeysAndSignalsEndTheRunWithNoFile)
{
    const struct {
        const char* what;
        const char* key;  // typed, or nullptr for the signal
        int sig;
        Question question;  // the prompt waiting, or QuestionCount at the banner
        Ending ending;
    } cases[] = {
        {"SIGTERM at the banner", nullptr, SIGTERM, QuestionCount, ExitedWith(128 + SIGTERM)},
        {"SIGHUP at the banner", nullptr, SIGHUP, QuestionCount, ExitedWith(128 + SIGHUP)},
        {"SIGINT at the banner", nullptr, SIGINT, QuestionCount, ExitedWith(130)},
        {"Ctrl+C at the banner", "\x03", 0, QuestionCount, ExitedWith(130)},
        {"Ctrl+D at the banner", "\x04", 0, QuestionCount, ExitedWith(0)},
        {"SIGTERM at the month", nullptr, SIGTERM, Month, ExitedWith(128 + SIGTERM)},
        {"SIGINT at the month", nullptr, SIGINT, Month, ExitedWith(130)},
        {"SIGINT at the phenomenon", nullptr, SIGINT, Event, ExitedWith(130)},
        {"Ctrl+C at the year", "\x03", 0, Year, ExitedWith(130)},
        {"Ctrl+C at the phenomenon", "\x03", 0, Event, ExitedWith(130)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession run;
        ASSERT_NO_FATAL_FAILURE(DriveTo(run, c.question));
        if (c.key)
            run.Send(c.key);
        else
            run.Signal(c.sig);
        EXPECT_EQ(run.WaitForEnd(), c.ending) << run.Output();
        EXPECT_EQ(run.Output().find(Prompts[Year]) != std::string::npos, c.question != QuestionCount)
            << "the dialog started\n" << run.Output();
        EXPECT_TRUE(FilesIn(run.Directory()).empty());
    }
}

TEST(Walk, KeysTypedAheadOfItAreDiscardedAndItRunsUntilANewKey)
{
    PtySession run;
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\r");
    Answers answers = JupiterTransits;
    answers[Event] += "\r";  // an extra Enter after the last answer
    AnswerDialog(run, answers);
    ASSERT_TRUE(AwaitResultLines(run, 5)) << "the walk ended before its lines\n" << run.Output();
    run.Send("x");
    ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    ExpectFileHoldsWhatWasShown(run, "tmpl.dat");
}

TEST(Terminal, ATerminalThatCannotClearIsSentNoEscapeSequence)
{
    for (const char* term : {"TERM=dumb", "TERM", "TERM="}) {
        SCOPED_TRACE(term);
        PtySession run({}, {}, {term});
        ASSERT_TRUE(run.Expect(Blanks(30) + "<Esc> pentru iesire")) << run.Output();
        ASSERT_TRUE(run.WaitForModes(InKeyMode));
        run.Send("\r");
        AnswerDialog(run, JupiterTransits);
        ASSERT_TRUE(run.Expect(FirstJupiterTransit + "\r\n")) << run.Output();
        run.Send("x");
        ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
        EXPECT_EQ(run.Output().find('\x1b'), std::string::npos) << run.Output();
    }
    PtySession run({}, {}, {"TERM=xterm"});
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\x1b");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    EXPECT_EQ(run.Output().find("\x1b[H\x1b[2J"), 0u) << run.Output();
}

// A batch run with the dialog's answers as options writes, byte for byte,
// the file of the interactive run stopped after as many lines.
TEST(Batch, WritesTheFileOfTheInteractiveRunWithTheSameAnswers)
{
    const struct {
        Answers answers;
        const char* fileName;
        std::vector<std::string> options;
    } cases[] = {
        // a negative zone: lines wait for the next walk date
        {{"2027", "3", "1", "60", "0.7167", "-5", "3", "1"}, "raspl.dat",
         {"--planet", "marte", "--event", "rise", "--start", "2027-03-01", "--latitude", "60", "--longitude",
          "0.7167", "--zone", "-5"}},
        // far south, the largest zone, a start on the last day of a year
        {{"1999", "12", "31", "-33.9", "1.2267", "14", "1", "2"}, "appl.dat",
         {"--planet", "1", "--event", "apus", "--start", "1999-12-31", "--latitude", "-33.9", "--longitude",
          "1.2267", "--zone", "14"}},
    };
    for (const auto& c : cases) {
        PtySession interactive;
        ASSERT_NO_FATAL_FAILURE(StartWalk(interactive, c.answers));
        ASSERT_TRUE(AwaitResultLines(interactive, 40)) << interactive.Output();
        interactive.Send("x");
        ASSERT_TRUE(interactive.Expect(Summary[4])) << interactive.Output();
        ASSERT_EQ(interactive.WaitForEnd(), ExitedWith(0));
        const std::string expected = FileBytes(interactive.Directory() / c.fileName);
        const auto lines = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n'));
        ASSERT_GE(lines, 40u);

        std::vector<std::string> options = c.options;
        options.push_back("--days");
        options.push_back(std::to_string(lines));
        options.push_back("--quiet");
        PtySession batch(options);
        ASSERT_EQ(batch.WaitForEnd(), ExitedWith(0)) << batch.Output();
        EXPECT_EQ(batch.Output(), "") << "--quiet shows nothing";
        EXPECT_EQ(FilesIn(batch.Directory()), std::vector<std::string>{c.fileName});
        EXPECT_EQ(FileBytes(batch.Directory() / c.fileName), expected) << c.fileName;
    }
}

}  // namespace
}  // namespace pe::e2e
