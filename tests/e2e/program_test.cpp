// The interactive program, run for real on a pseudo-terminal: banner,
// dialog, walk, summary, result file, and the batch run that writes the
// same file (its keys, modes and signals: terminal_test.cpp).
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

// The Esc byte goes out after AwaitBannerKey returns, and WaitForEnd then reads the output to its
// end, so the screens compared below are complete.
TEST(Banner, EscEndsTheRunWithOnlyTheBannerShownAndNoFile)
{
    PtySession run;
    // A failed ASSERT inside a helper returns from the helper alone; ASSERT_NO_FATAL_FAILURE ends
    // the test too, so no key is typed at a run that never got this far.
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\x1b");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));

    // Screens splits at each clearing, so element 0 is whatever came before the first one: one
    // clearing gives two elements, and the banner is screens[1].
    const auto screens = Screens(run.Output());
    ASSERT_EQ(screens.size(), 2u) << "the screen is cleared once, before the banner\n" << run.Output();
    const std::vector<std::string>& banner = screens[1];
    // The size has to be settled before the expected list is built, because that list reads
    // banner[3].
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
    // The expected list copies this line from the output itself, so the comparison above cannot
    // fail on it; that it holds some text is checked here.
    EXPECT_FALSE(banner[3].empty());
    EXPECT_TRUE(FilesIn(run.Directory()).empty());
}

// One answer to the Event question with its effects: the word stands after "Jupiter " in each
// result line, and fileName is the result file the run leaves.
struct Phenomenon {
    const char* answer;
    const char* word;
    const char* fileName;
};

// GoogleTest finds this overload by argument-dependent lookup and names the parameter with it in
// its messages; otherwise it would dump the struct's bytes, which are just pointers.
void PrintTo(const Phenomenon& kind, std::ostream* out) { *out << kind.fileName; }

class FullRun : public testing::TestWithParam<Phenomenon> {};

TEST_P(FullRun, ShowsDialogResultsAndSummaryAndFilesExactlyTheLinesShown)
{
    const Phenomenon& kind = GetParam();
    // Only the event differs between the three runs; date, site and planet stay those of
    // JupiterTransits.
    Answers answers = JupiterTransits;
    answers[Event] = kind.answer;

    PtySession run;
    ASSERT_NO_FATAL_FAILURE(StartWalk(run, answers));
    // The walk goes on until a key arrives, so the key waits for five lines; the size check on the
    // results below relies on this.
    ASSERT_TRUE(AwaitResultLines(run, 5)) << run.Output();
    run.Send("x");
    ASSERT_TRUE(run.Expect(Summary[4])) << run.Output();
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));

    const auto screens = Screens(run.Output());
    ASSERT_EQ(screens.size(), 4u) << "banner, dialog, results: three clearings\n" << run.Output();
    std::vector<std::string> dialog = {"", Blanks(20) + "CIND VA PLICTISITI APASATI O TASTA !" + Blanks(10),
                                       "", "", Blanks(30) + "data de start : "};
    // Rebuilds the dialog screen in question order, with the blank lines and the site heading
    // placed before the questions they introduce.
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
    // Strictly more lines than the summary has: this keeps the iterator subtraction below inside
    // the vector and leaves room for results before the summary.
    ASSERT_GT(after.size(), Summary.size());
    EXPECT_EQ(std::vector<std::string>(after.end() - static_cast<long>(Summary.size()), after.end()), Summary);
    const std::vector<std::string> results = ResultLines(after);
    ASSERT_GE(results.size(), 5u);
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address.
    if (kind.answer == std::string("3")) {
        EXPECT_EQ(results[0], FirstJupiterTransit);
    }
    // One line for every date from the start date on, in order.
    std::vector<std::string> dates;
    for (const std::string& line : results) dates.push_back(DateOf(line, std::string("Jupiter ") + kind.word + " "));
    // How many lines appear before the key takes effect varies from run to run, so the expected
    // dates are generated for the count actually shown.
    EXPECT_EQ(dates, WalkDates(1, 1, 2000, results.size()));

    ExpectFileHoldsWhatWasShown(run, kind.fileName);
}

INSTANTIATE_TEST_SUITE_P(EachPhenomenon, FullRun,
                         testing::Values(Phenomenon{"1", "rasarit", "raspl.dat"},
                                         Phenomenon{"2", "apus", "appl.dat"},
                                         Phenomenon{"3", "trecere la meridian", "tmpl.dat"}),
                         [](const auto& info) { return std::string(info.param.fileName).substr(0, 4); });

// Each case ends its program, so each gets a session of its own. The answers cover letters,
// trailing characters, a decimal comma, a doubled sign and a fraction where the zone is asked.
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
        // Finds the prompt together with the echoed answer, then searches from one character
        // further on, so that the prompt just found does not count as a second asking.
        const std::size_t answered = run.Output().find(Prompts[c.question] + c.answer);
        ASSERT_NE(answered, std::string::npos);
        EXPECT_EQ(run.Output().find(Prompts[c.question], answered + 1), std::string::npos)
            << "asked again after an invalid number";
    }
}

// Each case gives a bad answer, then the good one from JupiterTransits, and finishes the dialog.
// Reaching the known first transit shows that the rejected value left no trace in the calculation.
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
        // Expect searches after the end of its previous match, so the prompt that DriveTo already
        // waited for does not satisfy it; a newly printed one must arrive.
        ASSERT_TRUE(run.Expect(Prompts[c.question])) << "not asked again\n" << run.Output();
        run.Send(JupiterTransits[c.question] + "\r");
        // Continues with the question after the one just answered, since the earlier ones were
        // dealt with by DriveTo.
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
        // asked[1] is read next, so a following line must exist. The repeated prompt has to be
        // that very line, with no message in between.
        ASSERT_NE(asked + 1, dialog.end());
        EXPECT_EQ(asked[1], Prompts[c.question] + JupiterTransits[c.question]);
    }
}

TEST(Dialog, TakesTheFirstNumberOfEachTypedLineInLineModeWithEcho)
{
    PtySession run;
    ASSERT_NO_FATAL_FAILURE(DriveTo(run, Year));
    const termios dialog = run.Modes();
    // All three bits must be set: the terminal edits whole lines, echoes them and turns keys such
    // as Ctrl-C into signals. The next two checks compare the complete local and input flags with
    // those at the start.
    EXPECT_EQ(dialog.c_lflag & (ICANON | ECHO | ISIG), ICANON | ECHO | ISIG);
    EXPECT_EQ(dialog.c_lflag, run.InitialModes().c_lflag);
    EXPECT_EQ(dialog.c_iflag, run.InitialModes().c_iflag);
    // The rest of a line is discarded: the month and the day wait for their own lines.
    Answers answers = JupiterTransits;
    // Were the rest of the line kept, 12 and 31 would answer month and day. As it is, 1999 is
    // taken here, 5 from the next line and 3 from the last, giving the date " 3. 5.1999" checked
    // at the end.
    answers[Year] = "1999 12 31";
    answers[Month] = "\t 5   9";
    answers[Day] = "\r  \r 3";  // empty lines first
    run.Send(answers[Year] + "\r");
    ASSERT_NO_FATAL_FAILURE(AnswerDialog(run, answers, Month));
    ASSERT_TRUE(AwaitResultLines(run, 1)) << run.Output();
    // Checked after a result line has arrived, when the dialog is over and the walk is running; a
    // single key without Enter then stops it.
    EXPECT_TRUE(InKeyMode(run.Modes()));
    run.Send(" ");
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(0));
    const auto results = ResultLines(AfterDialog(run.Output()));
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(DateOf(results[0], "Jupiter trecere la meridian "), " 3. 5.1999");
}

// A batch run with the dialog's answers as options writes, byte for byte,
// the file of the interactive run stopped after as many lines.
TEST(Batch, WritesTheFileOfTheInteractiveRunWithTheSameAnswers)
{
    // The answers and the options of a case must describe the same run, so change them together:
    // in the first, planet 3 is "marte" and event 1 is "rise". The options deliberately mix names
    // and numbers.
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
        // Forty is a minimum: more lines may be written before the key is noticed.
        ASSERT_TRUE(AwaitResultLines(interactive, 40)) << interactive.Output();
        interactive.Send("x");
        ASSERT_TRUE(interactive.Expect(Summary[4])) << interactive.Output();
        ASSERT_EQ(interactive.WaitForEnd(), ExitedWith(0));
        const std::string expected = FileBytes(interactive.Directory() / c.fileName);
        // The file's own line count sets the length of the batch run: a file of 43 lines gives
        // --days 43. A fixed number would not match, as the interactive run stops at a slightly
        // different point each time.
        const auto lines = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n'));
        ASSERT_GE(lines, 40u);

        std::vector<std::string> options = c.options;
        options.push_back("--days");
        options.push_back(std::to_string(lines));
        options.push_back("--quiet");
        // A second session has its own fresh directory, so the batch file cannot overwrite or be
        // mistaken for the interactive one.
        PtySession batch(options);
        // Waiting for the end also reads all the output, which the check for silence below needs.
        ASSERT_EQ(batch.WaitForEnd(), ExitedWith(0)) << batch.Output();
        EXPECT_EQ(batch.Output(), "") << "--quiet shows nothing";
        // Comparing the whole listing also catches a stray extra file beside the result.
        EXPECT_EQ(FilesIn(batch.Directory()), std::vector<std::string>{c.fileName});
        EXPECT_EQ(FileBytes(batch.Directory() / c.fileName), expected) << c.fileName;
    }
}

}  // namespace
}  // namespace pe::e2e
