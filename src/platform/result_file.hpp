// The result file: created or emptied after the dialog, written line by line,
// closed before the summary.
#pragma once

#include <string>
#include <string_view>

namespace pe {

class ResultFile {
public:
    ResultFile() = default;  // no file (an EventKind without a file)

    // ResultFile::Create
    //
    // Creates or empties directory/name (directory "" is the current one).
    //
    // Returned:
    //   the open file, empty, locked against other runs until it is closed
    //
    // Notes:
    //  1. Only a regular file is written: a symbolic link (even a dangling
    //     one), a FIFO, a device or a directory of that name is refused with
    //     IoError(IoAccessDenied) naming the file, and nothing is created,
    //     emptied or followed. The open never waits (a FIFO without reader).
    //  2. The file is emptied only once this run holds its exclusive lock; a
    //     file locked by another run is refused with IoError(IoAccessDenied)
    //     and left as it is.
    //  3. Other failures throw IoError with IoCodeOfOpenErrno and the
    //     system's reason.
    static ResultFile Create(const std::string& directory, std::string_view name);

    ResultFile(ResultFile&& other) noexcept;
    ResultFile& operator=(ResultFile&& other) noexcept;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    ~ResultFile();  // closes without reporting; call Close() to learn of failures

    bool IsOpen() const noexcept { return fd_ >= 0; }
    const std::string& Name() const noexcept { return name_; }
    // The complete lines known to be in the file (written out, or left after a failure).
    long LinesInFile() const noexcept { return linesInFile_; }

    // Appends line and CR LF. Buffered; throws IoError(IoWriteFailed) on failure.
    void WriteLine(std::string_view line);
    // Writes out the buffer; throws IoError(IoWriteFailed).
    //
    // Notes:
    //  1. On a failed write (a full disk, a file size limit) the file is cut
    //     back to its last complete line and closed; the report says how many
    //     lines it holds. The failure is reported once: later calls do nothing.
    void Flush();
    // Flushes and closes; throws IoError(IoWriteFailed). Closing twice is harmless.
    void Close();

private:
    int fd_ = -1;
    std::string name_;      // as shown in reports (the path given to Create)
    std::string buffer_;    // complete lines only
    long long size_ = 0;    // bytes written out, all of them complete lines
    long linesInFile_ = 0;
};

}  // namespace pe
