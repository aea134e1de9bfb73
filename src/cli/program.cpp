// The interactive run: banner, dialog, walk until a key, summary.
#include <csignal>
#include <optional>
#include <string>

#include "calendar/calendar.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "common/run_time_error.hpp"
#include "run/walk.hpp"
#include "run/run_support.hpp"
#include "platform/console.hpp"
#include "platform/io_error.hpp"
#include "platform/result_file.hpp"

namespace pe {

namespace {

// Asks one prompt until the answer is in range; the same prompt again otherwise.
template <typename Value, typename Parse, typename Valid>
Value Ask(Console& console, std::string_view prompt, Parse parse, Valid valid)
{
    for (;;) {
        console.Write(prompt);
        const std::optional<std::string> word = console.ReadWord();
        if (!word) throw IoError(IoReadPastEnd, "standard input", "input ended during the dialog");
        // Off a terminal nothing echoes the answer: show it, so the transcript reads as typed.
        if (!console.InputIsTerminal()) console.WriteLine(*word);
        const Value value = parse(*word);
        if (valid(value)) return value;
    }
}

Int16 AskInteger(Console& console, std::string_view prompt, Int16 low, Int16 high)
{
    return Ask<Int16>(console, prompt, ParseInteger, [=](Int16 v) { return v >= low && v <= high; });
}

Int16 AskAnyInteger(Console& console, std::string_view prompt)
{
    return Ask<Int16>(console, prompt, ParseInteger, [](Int16) { return true; });
}

// A number too large for a stored real (2^127 or more) is out of every
// range the dialog asks for: asked again like any other, never stored, so
// it cannot overflow. A number that is no number still ends the run (106).
Real48 AskReal(Console& console, std::string_view prompt, long double low, long double high)
{
    const auto parse = [](std::string_view word) -> std::optional<Real48> {
        try {
            return ParseReal(word);
        } catch (const RunTimeError& e) {
            if (e.code() != FloatingPointOverflow) throw;
            return std::nullopt;
        }
    };
    return *Ask<std::optional<Real48>>(console, prompt, parse, [=](const std::optional<Real48>& v) {
        if (!v) return false;
        const long double value = *v;
        return value >= low && value <= high;
    });
}

RunSettings RunDialog(Console& console)
{
    console.ClearScreen();
    console.WriteLine("");
    console.WriteLine(std::string(20, ' ') + "CIND VA PLICTISITI APASATI O TASTA !" + std::string(10, ' '));
    console.WriteLine("");
    console.WriteLine("");
    console.WriteLine(std::string(30, ' ') + "data de start : ");

    RunSettings s;
    s.startYear = AskAnyInteger(console, std::string(32, ' ') + "ANUL = ");
    s.startMonth = AskInteger(console, std::string(32, ' ') + "LUNA = ", 1, 12);
    s.startDay = Ask<Int16>(console, std::string(32, ' ') + "ZIUA = ", ParseInteger, [&](Int16 day) {
        return IsCalendarDate(CivilDate{day, s.startMonth, s.startYear});
    });
    console.WriteLine("");
    console.WriteLine(std::string(26, ' ') + "locul de observatie : ");
    s.site.latitude = AskReal(console, std::string(19, ' ') + "LATITUDINEA ( Pt. Bucuresti  44.4139 ) = ",
                              MinLatitude, MaxLatitude);
    s.site.longitude = AskReal(console, std::string(17, ' ') + "LONGITUDINEA ( Pt. Bucuresti  1.7397541 ) = ",
                               MinLongitude, MaxLongitude);
    s.site.timeZone = AskInteger(console, std::string(31, ' ') + "FUSUL ORAR = ", MinTimeZone, MaxTimeZone);
    console.WriteLine("");
    s.planet = AskInteger(console, std::string(15, ' ') + "INDICE PLANETA (1=Mercur,2=Venus,3=Marte,..) = ",
                          FirstPlanet, LastPlanet);
    s.eventKind = AskInteger(
        console, std::string(10, ' ') + "INDICE FENOMEN (1=Rasarit,2=Apus,3=Trecere la meridian) = ", Rising,
        MeridianTransit);
    console.ClearScreen();
    return s;
}

}  // namespace

int RunProgram()
{
    Console console;
    InstallSignalHandlers();
    ResultFile file;
    ConsoleAndFileSink sink(console, &file);
    return RunGuarded(console, file, sink, [&]() -> int {
        console.ClearScreen();
        for (const std::string& line : BannerLines()) console.WriteLine(line);
        console.EnterKeyMode();
        const int key = console.ReadKey();
        console.EnterLineMode();
        // Esc, Ctrl+D (or the end of the input) ends the run with the banner
        // left on the screen; Ctrl+C ends it as an interrupt.
        if (key == KeyEsc || key == KeyCtrlD || key == KeyEndOfInput) return 0;
        if (key == KeyCtrlC) throw TerminationRequested(SIGINT);

        const RunSettings settings = RunDialog(console);
        file = ResultFile::Create("", ResultFileName(settings.eventKind));

        console.EnterKeyMode();
        // A key typed before the walk (an extra Enter after the last answer)
        // would end it before its first line.
        console.DiscardTypeAhead();
        Walk(settings, sink, [&](long) {
            ThrowOnTerminationSignal();
            sink.Flush();  // the file's lines first, then the console's
            return !(TakeInterrupt() || console.KeyPending());
        });
        if (console.KeyPending()) console.ReadKey();  // the key that ended the walk
        sink.Settle();
        file.Close();
        console.EnterLineMode();
        for (const std::string& line : SummaryLines()) console.WriteLine(line);
        console.Flush();
        return 0;
    });
}

}  // namespace pe
