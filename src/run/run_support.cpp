#include "run/run_support.hpp"

#include <cstdio>

#include "common/run_time_error.hpp"
#include "platform/io_error.hpp"

namespace pe {

namespace {

constexpr std::size_t HeldFlushSize = 64 * 1024;

void Report(int code, const char* text)
{
    std::fprintf(stderr, "Runtime error %d: %s\n", code, text);
    std::fflush(stderr);
}

// Keeps what can be kept: the file's lines, then the console's.
// A close that fails again after a failed write is not reported twice.
void SaveWhatWasShown(Console& console, ResultFile& file, ConsoleAndFileSink* sink, bool reportClose = true)
{
    try {
        if (sink != nullptr) sink->Settle();
    } catch (const IoError& e) {
        if (reportClose) Report(e.code(), e.what());
        reportClose = false;  // the file failed and is closed
    } catch (const TerminationRequested&) {
        // The console, stalled after a signal, took what it could.
    }
    try {
        file.Close();
    } catch (const IoError& e) {
        if (reportClose) Report(e.code(), e.what());
    }
    try {
        console.Flush();
    } catch (const IoError&) {
        // The console is gone; nothing more can be shown on it.
    } catch (const TerminationRequested&) {
        // A stalled console after a signal: what it did not take is dropped.
    }
    console.RestoreTerminal();
}

}  // namespace

void ConsoleAndFileSink::WriteFileLine(std::string_view line)
{
    if (file_ != nullptr && file_->IsOpen()) file_->WriteLine(line);
}

void ConsoleAndFileSink::WriteConsoleLine(std::string_view line)
{
    if (quiet_) return;
    held_.append(line);
    held_.push_back('\n');
    if (held_.size() >= HeldFlushSize) Flush();
}

void ConsoleAndFileSink::Release()
{
    // Line i on the console is line i of the file; without a file every line goes.
    const bool filing = file_ != nullptr && !file_->Name().empty();
    std::size_t upTo = 0;
    long lines = 0;
    while (upTo < held_.size() && !(filing && shown_ + lines >= file_->LinesInFile())) {
        upTo = held_.find('\n', upTo) + 1;  // every held line ends with one
        ++lines;
    }
    console_.Write(std::string_view(held_).substr(0, upTo));
    shown_ += lines;
    held_.erase(0, upTo);
}

void ConsoleAndFileSink::Settle()
{
    try {
        if (file_ != nullptr) file_->Flush();
    } catch (const IoError&) {
        Release();
        throw;
    }
    Release();
}

void ConsoleAndFileSink::Flush()
{
    Settle();
    console_.Flush();
}

void ThrowOnTerminationSignal()
{
    if (const int signal = PendingTerminationSignal()) throw TerminationRequested(signal);
}

namespace {

int Guarded(Console& console, ResultFile& file, ConsoleAndFileSink* sink, const std::function<int()>& body)
{
    try {
        const int status = body();
        console.RestoreTerminal();
        return status;
    } catch (const RunTimeError& e) {
        SaveWhatWasShown(console, file, sink);
        Report(e.code(), e.what());
        return e.code();
    } catch (const BrokenPipe&) {
        // Nobody reads any more: the file keeps its complete lines, nothing is said.
        SaveWhatWasShown(console, file, sink, false);
        return BrokenPipeStatus;
    } catch (const IoError& e) {
        SaveWhatWasShown(console, file, sink, false);
        Report(e.code(), e.what());
        return e.code();
    } catch (const TerminationRequested& t) {
        SaveWhatWasShown(console, file, sink);
        return 128 + t.signal;
    }
}

}  // namespace

int RunGuarded(Console& console, ResultFile& file, const std::function<int()>& body)
{
    return Guarded(console, file, nullptr, body);
}

int RunGuarded(Console& console, ResultFile& file, ConsoleAndFileSink& sink, const std::function<int()>& body)
{
    return Guarded(console, file, &sink, body);
}

}  // namespace pe
