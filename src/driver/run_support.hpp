// What the interactive and the batch run share: the sink of result lines,
// and the one place where every way of ending a run is turned into a report
// and an exit status.
#pragma once

#include <functional>

#include "output/output.hpp"
#include "platform/console.hpp"
#include "platform/result_file.hpp"

namespace pe {

inline constexpr Int16 MinTimeZone = -12;
inline constexpr Int16 MaxTimeZone = 14;

// Result lines to the result file (when there is one) and to the console
// (unless quiet).
class ConsoleAndFileSink : public ResultLineSink {
public:
    ConsoleAndFileSink(Console& console, ResultFile* file, bool quiet = false)
        : console_(console), file_(file), quiet_(quiet) {}
    void WriteFileLine(std::string_view line) override
    {
        if (file_ != nullptr && file_->IsOpen()) file_->WriteLine(line);
    }
    void WriteConsoleLine(std::string_view line) override
    {
        if (!quiet_) console_.WriteLine(line);
    }

private:
    Console& console_;
    ResultFile* file_;
    bool quiet_;
};

// Throws TerminationRequested when SIGTERM or SIGHUP has arrived.
void ThrowOnTerminationSignal();

// Runs body and turns its failures into a report on standard error and an
// exit status: run-time errors (106, 205, ...) and I/O errors their code,
// a terminating signal 128 + the signal. The result file is flushed and
// closed and the terminal restored first, so the file holds every line the
// console showed.
int RunGuarded(Console& console, ResultFile& file, const std::function<int()>& body);

}  // namespace pe
