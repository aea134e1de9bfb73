// What the interactive and the batch run share: the sink of result lines,
// and the one place where every way of ending a run is turned into a report
// and an exit status.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "output/output.hpp"
#include "platform/console.hpp"
#include "platform/result_file.hpp"

namespace pe {

inline constexpr Int16 MinTimeZone = -12;
inline constexpr Int16 MaxTimeZone = 14;
// The site: latitude in degrees north, longitude in hours east (a longitude in
// degrees, typed by mistake, is mostly outside the hours' range).
inline constexpr long double MinLatitude = -90.0L;
inline constexpr long double MaxLatitude = 90.0L;
inline constexpr long double MinLongitude = -12.0L;
inline constexpr long double MaxLongitude = 12.0L;

// ConsoleAndFileSink
//
// Result lines to the result file (when there is one) and to the console
// (unless quiet), in step: the console shows a line only once the file holds it.
//
// Notes:
//  1. Console lines are held here until Flush or Settle has written the
//     file's buffer out; then the console is given the held lines, but after
//     a failed file write only those the file still holds (the file is cut
//     back to its last complete line), so the console never shows a line
//     that is not in the file.
//  2. Without a created result file every held line is shown.
class ConsoleAndFileSink : public ResultLineSink {
public:
    ConsoleAndFileSink(Console& console, ResultFile* file, bool quiet = false)
        : console_(console), file_(file), quiet_(quiet) {}
    void WriteFileLine(std::string_view line) override;
    void WriteConsoleLine(std::string_view line) override;
    // Writes the file's lines out and gives the console those it holds;
    // throws the file's IoError after that.
    void Settle();
    // Settle, then flushes the console.
    void Flush();

private:
    void Release();

    Console& console_;
    ResultFile* file_;
    bool quiet_;
    std::string held_;  // console lines not yet given to the console, each ended by a new line
    long shown_ = 0;    // console lines given to the console
};

// Throws TerminationRequested when SIGTERM or SIGHUP has arrived.
void ThrowOnTerminationSignal();

// Runs body and turns its failures into a report on standard error and an
// exit status: run-time errors (106, 205, ...) and I/O errors their code,
// a terminating signal 128 + the signal. The sink (when given) is settled and
// the result file flushed and closed and the terminal restored first, so the
// file holds every line the console showed.
int RunGuarded(Console& console, ResultFile& file, const std::function<int()>& body);
int RunGuarded(Console& console, ResultFile& file, ConsoleAndFileSink& sink, const std::function<int()>& body);

}  // namespace pe
