// The interactive program and its terminal: the walk's keys, the modes
// the terminal is left in on every way out, stops and continues, signals.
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

#include "dialog_driver.hpp"
#include "pty_session.hpp"

namespace pe::e2e {
namespace {

// Status 0 together with Summary[4] shows that the byte was read as a key. Ctrl+C makes the
// difference plain: here it ends the walk with 0, while at the banner or a question the same byte
// gives 130.
TEST(Walk, EveryKeyEndsItEvenThoseThatWouldSignalOrStopOutput)
{
    const struct {
        const char* what;
        // The arrow is one key but three bytes, Esc, [ and A, so a walk must also end properly on
        // a key longer than one byte.
        const char* key;
    } cases[] = {
        {"a letter", "x"},   {"Enter", "\r"},       {"Ctrl+C", "\x03"}, {"Ctrl+\\", "\x1c"},
        {"Ctrl+Z", "\x1a"},  {"Ctrl+S", "\x13"},    {"an arrow", "\x1b[A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession run;
        // A fatal assertion inside a helper returns from the helper alone; this wrapper is what
        // stops the test when the walk could not be started.
        ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
        ASSERT_TRUE(AwaitResultLines(run, 3)) << run.Output();
        // Checked before typing, because in line mode the terminal itself would act on the byte:
        // \x03 would become SIGINT, \x13 would hold the output, and a letter would wait for Enter.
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
        // Key mode has to be in force before the stop. Otherwise the terminal would still have its
        // first modes, and the check that they were put back would pass with nothing done.
        ASSERT_TRUE(run.WaitForModes(InKeyMode));
        run.Signal(SIGTSTP);
        const termios found = run.InitialModes();
        // Polled, since the program acts on the signal some time after it is sent.
        ASSERT_TRUE(run.WaitForModes([&](const termios& t) { return t.c_lflag == found.c_lflag; }))
            << "the stopped program kept its key mode";
        // A shell continues a job only once it has seen it stopped: a
        // continue sent before the stop itself would be undone by it.
        ASSERT_TRUE(run.WaitForStop()) << "the program did not stop";
        // The three flags are set whatever was found, so key mode seen after SIGCONT can come only
        // from the program setting it again, not from a mode left over.
        termios shell = found;
        shell.c_lflag |= ICANON | ECHO | ISIG;
        run.SetModes(shell);
        run.Signal(SIGCONT);
        ASSERT_TRUE(run.WaitForModes(InKeyMode)) << "continued in the shell's line mode";
        // Esc at the banner ends the run before there is a walk, so the summary is awaited in the
        // walk case alone.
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
    // Assertions in here return from the lambda, not from the test, so a caller has to look at
    // HasFatalFailure() after the call.
    std::function<void(PtySession&)> drive;
    Ending ending;
};

const std::vector<WayOut>& WaysOut()
{
    // Built at the first call and kept until the process ends, so the returned reference stays
    // valid.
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
             // This way out starts from a question, so the modes must be put back from the dialog
             // as well as from the banner and the walk.
             ASSERT_NO_FATAL_FAILURE(DriveTo(run, Year));
             run.Send("abc\r");
         },
         ExitedWith(106)},
        {"SIGTERM during the walk",
         [](PtySession& run) {
             ASSERT_NO_FATAL_FAILURE(StartWalk(run, JupiterTransits));
             ASSERT_TRUE(AwaitResultLines(run, 3));
             // A terminating signal ends the run with 128 plus its number, as shells report it:
             // SIGTERM is 15, so 143.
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
             // No signal is sent, only the byte, yet the ending is that of SIGINT: 128 + 2 = 130.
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
        // VMIN and VTIME matter when line mode is off, so a program that reads single keys
        // commonly sets them. A new Linux terminal has 1 and 0; 3 and 7 make a missing restore
        // visible.
        t.c_cc[VTIME] = 7;
        t.c_cc[VMIN] = 3;
    };
    for (const WayOut& way : WaysOut()) {
        SCOPED_TRACE(way.what);
        PtySession run({}, unusual);
        const termios before = run.InitialModes();
        way.drive(run);
        // Stops at the first way out that could not be driven; going on would compare the modes of
        // a run that never reached its end.
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.WaitForEnd(), way.ending) << run.Output();
        // Read after the program has ended, as during the run the terminal may rightly be in key
        // mode.
        const termios after = run.Modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_TRUE(std::equal(std::begin(after.c_cc), std::end(after.c_cc), std::begin(before.c_cc)))
            << "control characters, VMIN or VTIME changed";
    }
}

// SIGINT shares the way out of a key, with status 0 and a summary. The others end with 128 plus
// their number and print nothing after the result lines, but the file must still match what was
// shown.
TEST(Signals, DuringTheWalkTerminatingSignalsKeepTheFileAndSigintIsAKey)
{
    const struct {
        // The endings are written as numbers, so they rest on Linux numbering: SIGUSR1 is 10,
        // giving 138, and SIGUSR2 is 12, giving 140.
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
        // Lines that are not results count as the summary. With five lines, all results, 5 < 5 is
        // false; one further line makes it 5 < 6, true.
        EXPECT_EQ(ResultLines(after).size() < after.size(), c.summary) << run.Output();
        // front() on an empty list would be undefined, so this must stop the test first.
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
        // Read only when key is null; the rows that type a key leave it 0.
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
        // QuestionCount is no question: it makes the drive end at the banner.
        ASSERT_NO_FATAL_FAILURE(DriveTo(run, c.question));
        if (c.key)
            run.Send(c.key);
        else
            run.Signal(c.sig);
        EXPECT_EQ(run.WaitForEnd(), c.ending) << run.Output();
        // The year's prompt has been shown in each row that waits at a question. At the banner it
        // must be absent, which proves that the key or signal ended the run instead of leading on
        // to the dialog.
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
    // Enter ends a walk like any other key, so if this one were still pending when the walk began,
    // the walk would stop at once and the five lines awaited below would not come.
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
        // The banner's text may arrive before the mode change, so both are awaited before Enter is
        // typed.
        ASSERT_TRUE(run.WaitForModes(InKeyMode));
        run.Send("\r");
        AnswerDialog(run, JupiterTransits);
        ASSERT_TRUE(run.Expect(FirstJupiterTransit + "\r\n")) << run.Output();
        run.Send("x");
        ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
        EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
        // Terminal control sequences of this kind begin with Esc, so looking for that one byte
        // through the whole output, from banner to summary, covers clearing, cursor moves and
        // colours alike.
        EXPECT_EQ(run.Output().find('\x1b'), std::string::npos) << run.Output();
    }
    // The counterpart: on a terminal that can clear, the sequence is sent. Without this, the loop
    // above would also pass for a program that never clears.
    PtySession run({}, {}, {"TERM=xterm"});
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\x1b");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    // Cursor to the top left, then erase the screen. Position 0 means that nothing is printed
    // before it, where it would be wiped.
    EXPECT_EQ(run.Output().find("\x1b[H\x1b[2J"), 0u) << run.Output();
}

}  // namespace
}  // namespace pe::e2e
