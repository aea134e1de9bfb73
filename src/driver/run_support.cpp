#include "driver/run_support.hpp"

#include <cstdio>

#include "common/run_time_error.hpp"
#include "platform/io_error.hpp"

namespace pe {

namespace {

void Report(int code, const char* text)
{
    std::fprintf(stderr, "Runtime error %d: %s\n", code, text);
    std::fflush(stderr);
}

// Keeps what can be kept: the file's lines, then the console's.
// A close that fails again after a failed write is not reported twice.
void SaveWhatWasShown(Console& console, ResultFile& file, bool reportClose = true)
{
    try {
        file.Close();
    } catch (const IoError& e) {
        if (reportClose) Report(e.code(), e.what());
    }
    try {
        console.Flush();
    } catch (const IoError&) {
        // The console is gone; nothing more can be shown on it.
    }
    console.RestoreTerminal();
}

}  // namespace

void ThrowOnTerminationSignal()
{
    if (const int signal = PendingTerminationSignal()) throw TerminationRequested(signal);
}

int RunGuarded(Console& console, ResultFile& file, const std::function<int()>& body)
{
    try {
        const int status = body();
        console.RestoreTerminal();
        return status;
    } catch (const RunTimeError& e) {
        SaveWhatWasShown(console, file);
        Report(e.code(), e.what());
        return e.code();
    } catch (const IoError& e) {
        SaveWhatWasShown(console, file, false);
        Report(e.code(), e.what());
        return e.code();
    } catch (const TerminationRequested& t) {
        SaveWhatWasShown(console, file);
        return 128 + t.signal;
    }
}

}  // namespace pe
