// An output file of a table run or a chart: a regular file is written whole
// or not at all (the text goes to a temporary file beside it, renamed over
// the name at the end); a stream (standard output, a FIFO, a terminal, a
// character device) is written in place as the run goes.
#pragma once

#include <sys/stat.h>

#include <ostream>
#include <string>

#include "platform/descriptor_output.hpp"

namespace pe {

// What an output name turned out to be, once Open has looked at it.
enum class OutputKind {
    None,            // not opened
    StandardOutput,  // "-" or /dev/stdout: the program's standard output
    Stream,          // a FIFO, a character device or a socket: written in place
    Replaced,        // a regular file (new or existing): written whole at Commit
};

// AtomicOutputFile
//
// Notes:
//  1. Open decides by what the name is, following symbolic links:
//       "-", "/dev/stdout"         the standard output, in place;
//       FIFO, character device     opened and written in place (a FIFO's
//                                  open waits for its reader), no rename;
//       a regular file, or none    a temporary file beside it (beside the
//                                  link's target for a symbolic link, so the
//                                  link stays), renamed over it by Commit;
//       a directory, a block device, a dangling link   refused.
//     Refusals throw IoError(IoAccessDenied) before anything is written, so
//     a run that cannot write its file ends before its search.
//  2. An existing regular file is refused when it is read-only (no write
//     permission bit, or not writable by this user), or when another run
//     holds its lock (a classic run's result file); otherwise the new file
//     takes its permission bits (and, where allowed, its owner). A new file
//     gets 0666 less the umask.
//  3. The temporary file is "NAME.XXXXXX"; when that would be longer than
//     the directory allows a name, it is ".planet-events.XXXXXX", so that
//     every name the file system takes can be written.
//  4. Commit flushes, syncs and renames (a stream: flushes); a failure throws
//     IoError with the failed write's reason ("No space left on device",
//     "File too large") and leaves the file as it was (a stream keeps what
//     it took). Without Commit (an error, a signal) the destructor removes
//     the temporary file.
class AtomicOutputFile {
public:
    AtomicOutputFile() = default;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    void Open(const std::string& path);
    std::ostream& Stream() { return kind_ == OutputKind::StandardOutput ? standard_ : stream_; }
    OutputKind Kind() const noexcept { return kind_; }
    // Prepare: every byte written out and synced, failures thrown, nothing
    // replaced yet; Publish: the rename. Two files of one run are prepared
    // both before either is published, so that they change together.
    void Prepare();
    void Publish();
    void Commit()
    {
        Prepare();
        Publish();
    }

private:
    void OpenInPlace();
    void OpenReplacement(const std::string& target, const struct ::stat* existing);

    std::string path_;       // as given, for messages
    std::string target_;     // the file renamed over (a link's target)
    std::string temporary_;
    OutputKind kind_ = OutputKind::None;
    DescriptorBuffer buffer_;  // the file's, with the reason of a failed write
    std::ostream stream_{nullptr};
    std::ostream standard_{nullptr};
};

// SameOutputFile
//
// True when two output names would write the same file: the same name, both
// the standard output, or (both existing) the same file after links.
bool SameOutputFile(const std::string& a, const std::string& b);

}  // namespace pe
