// An output file written whole or not at all: the text goes to a temporary
// file beside it, which is renamed over the file's name at the end.
#pragma once

#include <fstream>
#include <string>

namespace pe {

// AtomicOutputFile
//
// Notes:
//  1. Open creates the temporary file "NAME.XXXXXX" in the file's directory
//     (so the rename never crosses file systems) with the permissions a new
//     file gets (0666 less the umask); an existing file keeps its contents
//     until Commit.
//  2. Commit flushes, syncs and renames; a failure throws IoError and leaves
//     the file as it was. Without Commit (an error, a signal) the destructor
//     removes the temporary file.
class AtomicOutputFile {
public:
    AtomicOutputFile() = default;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    void Open(const std::string& path);
    std::ostream& Stream() { return stream_; }
    void Commit();

private:
    std::string path_;
    std::string temporary_;
    std::ofstream stream_;
};

}  // namespace pe
