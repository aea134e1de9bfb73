// Driving the interactive program in a pseudo-terminal: its questions and
// the answers of a run, the banner's key, the walk's result lines and the
// files they go to.
#pragma once

#include <termios.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_session.hpp"

namespace pe::e2e {

namespace fs = std::filesystem;

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The dialog's questions, in the order they are asked.
enum Question { Year, Month, Day, Latitude, Longitude, Zone, Planet, Event, QuestionCount };
using Answers = std::array<std::string, QuestionCount>;

inline const std::array<std::string, QuestionCount> Prompts = {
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
inline const Answers JupiterTransits = {"2000", "1", "1", "44.4139", "1.7397541", "2", "4", "3"};
inline const std::string FirstJupiterTransit = "Jupiter trecere la meridian  1. 1.2000 :   19  9";

inline const std::vector<std::string> Summary = {
    "",
    "REZULTATELE IN TIMP LEGAL LOCAL IN FISIERE :",
    "        \"raspl.dat\" - rasarit         ",
    "  \"tmpl.dat\" - trecere la meridian         ",
    "          \"appl.dat\" - apus         ",
};

inline bool InKeyMode(const termios& t)
{
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

inline std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> FilesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
}

// Waits for the whole banner and for the terminal to take single keys.
inline void AwaitBannerKey(PtySession& run)
{
    ASSERT_TRUE(run.Expect(Blanks(30) + "<Esc> pentru iesire")) << run.Output();
    ASSERT_TRUE(run.WaitForModes(InKeyMode)) << "the banner waits for a key in line mode";
}

// Answers the questions from `from` up to (not including) `to`, each when
// its prompt has appeared.
inline void AnswerDialog(PtySession& run, const Answers& answers, int from = Year, int to = QuestionCount)
{
    for (int q = from; q < to; ++q) {
        ASSERT_TRUE(run.Expect(Prompts[q])) << "no prompt " << Prompts[q] << "\n" << run.Output();
        run.Send(answers[q] + "\r");
    }
}

// Drives a run to the prompt of question `at`, the questions before it
// answered from `answers`; QuestionCount stops at the banner's key.
inline void DriveTo(PtySession& run, int at, const Answers& answers = JupiterTransits)
{
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    if (at == QuestionCount) return;
    run.Send("\r");
    ASSERT_NO_FATAL_FAILURE(AnswerDialog(run, answers, Year, at));
    ASSERT_TRUE(run.Expect(Prompts[at])) << "no prompt " << Prompts[at] << "\n" << run.Output();
}

// Passes the banner and the whole dialog.
inline void StartWalk(PtySession& run, const Answers& answers)
{
    ASSERT_NO_FATAL_FAILURE(AwaitBannerKey(run));
    run.Send("\r");
    AnswerDialog(run, answers);
}

// The lines on the screen after the dialog (results, then perhaps the summary).
inline std::vector<std::string> AfterDialog(const std::string& output)
{
    const auto screens = Screens(output);
    return screens.size() >= 4 ? screens[3] : std::vector<std::string>{};
}

// Waits until the walk has shown `count` result lines.
inline bool AwaitResultLines(PtySession& run, std::size_t count)
{
    return run.WaitUntil([count](const std::string& output) {
        // Only complete lines count; a line end follows each one.
        const auto lines = AfterDialog(output);
        return lines.size() > count || (lines.size() == count && !output.empty() && output.back() == '\n');
    });
}

// The result lines among the lines after the dialog: all of them, or all before the summary.
inline std::vector<std::string> ResultLines(std::vector<std::string> lines)
{
    if (lines.size() >= Summary.size() &&
        std::equal(Summary.begin(), Summary.end(), lines.end() - static_cast<long>(Summary.size())))
        lines.resize(lines.size() - Summary.size());
    return lines;
}

inline std::string WithCrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The file holds exactly the result lines the console showed, CR LF after each.
inline void ExpectFileHoldsWhatWasShown(const PtySession& run, const std::string& fileName)
{
    const std::vector<std::string> shown = ResultLines(AfterDialog(run.Output()));
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(FilesIn(run.Directory()), std::vector<std::string>{fileName});
    EXPECT_EQ(FileBytes(run.Directory() / fileName), WithCrLf(shown));
}

// "dd.mm.yyyy" of a result line that has the given planet and phenomenon word.
inline std::string DateOf(const std::string& line, const std::string& prefix)
{
    if (line.compare(0, prefix.size(), prefix) != 0) return "not a line of " + prefix + ": " + line;
    return line.substr(prefix.size(), 10);
}

// The dates of the walk, one day after another, in the Gregorian calendar.
inline std::vector<std::string> WalkDates(int day, int month, int year, std::size_t count)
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

}  // namespace pe::e2e
