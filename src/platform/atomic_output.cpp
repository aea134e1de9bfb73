#include "platform/atomic_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/io_error.hpp"

namespace pe {

AtomicOutputFile::~AtomicOutputFile()
{
    if (temporary_.empty()) return;
    stream_.close();
    unlink(temporary_.c_str());
}

void AtomicOutputFile::Open(const std::string& path)
{
    path_ = path;
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(name.data());
    if (fd < 0) throw IoError(IoCodeOfOpenErrno(errno), path, std::strerror(errno));
    temporary_ = name.data();
    // mkstemp gives 0600; a new file of this program gets what the umask allows.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) throw IoError(IoAccessDenied, path, "cannot open a temporary file beside it");
}

void AtomicOutputFile::Commit()
{
    stream_.flush();
    const bool written = static_cast<bool>(stream_);
    stream_.close();
    if (!written || stream_.fail()) throw IoError(IoWriteFailed, path_, "write failed");
    const int fd = open(temporary_.c_str(), O_RDONLY);
    if (fd >= 0) {
        const int synced = fsync(fd);
        const int err = errno;
        close(fd);
        if (synced != 0) throw IoError(IoWriteFailed, path_, std::strerror(err));
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw IoError(IoCodeOfOpenErrno(errno), path_, std::strerror(errno));
    temporary_.clear();
}

}  // namespace pe
