// The result file: created or emptied after the dialog, written line by line,
// closed before the summary.
#pragma once

#include <string>
#include <string_view>

namespace pe {

class ResultFile {
public:
    ResultFile() = default;  // no file (an EventKind without a file)
    // Creates or empties directory/name (directory "" is the current one).
    // Throws IoError with IoCodeOfOpenErrno and the system's reason.
    static ResultFile Create(const std::string& directory, std::string_view name);

    ResultFile(ResultFile&& other) noexcept;
    ResultFile& operator=(ResultFile&& other) noexcept;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    ~ResultFile();  // closes without reporting; call Close() to learn of failures

    bool IsOpen() const noexcept { return fd_ >= 0; }
    const std::string& Name() const noexcept { return name_; }

    // Appends line and CR LF. Buffered; throws IoError(IoWriteFailed) on failure.
    void WriteLine(std::string_view line);
    // Writes out the buffer; throws IoError(IoWriteFailed).
    void Flush();
    // Flushes and closes; throws IoError(IoWriteFailed). Closing twice is harmless.
    void Close();

private:
    int fd_ = -1;
    std::string name_;    // as shown in reports (the path given to Create)
    std::string buffer_;
};

}  // namespace pe
