/*
 * Gives a run's output a stream and makes a regular file appear under its name only once its text
 * is complete. Open examines the path and settles on standard output, writing in place, or a
 * temporary file beside the target. After the text is written, Prepare flushes it and reports
 * failures, and then Publish renames the temporary file over the target. Called in that order,
 * they leave an existing file untouched until the rename. The destructor removes a temporary file
 * that was not published.
 */
#include "platform/atomic_output.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "platform/io_error.hpp"

namespace pe {

namespace {

constexpr char TemporarySuffix[] = ".XXXXXX";
constexpr char ShortTemporaryName[] = ".planet-events.XXXXXX";

bool IsStandardOutputName(const std::string& path) { return path == "-" || path == "/dev/stdout"; }

[[noreturn]] void Refuse(const std::string& path, const std::string& why)
{
    throw IoError(IoAccessDenied, path, why + "; nothing written");
}

std::string DirectoryOf(const std::string& path)
{
    // "a/b.csv" gives "a", "/b.csv" gives "/", and "b.csv" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file's pattern beside target: NAME.XXXXXX if the directory
// takes a name that long, else the short pattern.
std::string TemporaryPattern(const std::string& target)
{
    const std::string directory = DirectoryOf(target);
    long nameMax = pathconf(directory.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or the directory sets no limit.
    if (nameMax <= 0) nameMax = NAME_MAX;
    const std::string base = BaseOf(target);
    // The suffix counts 7 characters without its terminating null: with a limit of 255, a base
    // name of up to 248 bytes keeps its own name in the pattern.
    if (base.size() + sizeof TemporarySuffix - 1 <= static_cast<std::size_t>(nameMax)) return target + TemporarySuffix;
    return (target.find('/') == std::string::npos ? std::string() : directory + "/") + ShortTemporaryName;
}

}  // namespace

AtomicOutputFile::~AtomicOutputFile()
{
    if (temporary_.empty()) return;
    unlink(temporary_.c_str());
}

void AtomicOutputFile::Open(const std::string& path)
{
    path_ = path;
    if (IsStandardOutputName(path)) {
        kind_ = OutputKind::StandardOutput;
        standard_.rdbuf(std::cout.rdbuf());
        return;
    }
    struct stat link {};
    // lstat looks at a link itself, so a dangling link is refused below and not mistaken for a new
    // file.
    if (lstat(path.c_str(), &link) != 0) {
        const int err = errno;
        if (err != ENOENT) throw IoError(IoCodeOfOpenErrno(err), path, std::strerror(err));
        OpenReplacement(path, nullptr);  // a new file; a missing directory fails here
        return;
    }
    struct stat found = link;
    std::string target = path;
    if (S_ISLNK(link.st_mode)) {
        if (stat(path.c_str(), &found) != 0) Refuse(path, "is a symbolic link to nothing that exists");
        if (S_ISREG(found.st_mode)) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (resolved == nullptr) Refuse(path, "is a symbolic link that cannot be followed");
            // The rename must replace the file the link leads to; on the link's own path it would
            // replace the link.
            target = resolved;
            std::free(resolved);
        }
    }
    if (S_ISDIR(found.st_mode)) Refuse(path, "is a directory");
    if (S_ISBLK(found.st_mode)) Refuse(path, "is a block device");
    if (S_ISFIFO(found.st_mode) || S_ISCHR(found.st_mode) || S_ISSOCK(found.st_mode)) {
        OpenInPlace();
        return;
    }
    if (!S_ISREG(found.st_mode)) Refuse(path, "is not a regular file");
    // A rename needs write permission on the directory alone, so the file's own protection is
    // checked here. The mode bits are tested as well because access succeeds for root even on a
    // file of mode 0444.
    if ((found.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) Refuse(path, "is read-only");
    // A classic run holds its result file's lock while it writes it.
    const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // Only EWOULDBLOCK means that another holds an exclusive lock; other failures of flock do
        // not stop the run. Closing the descriptor drops the shared lock again.
        const bool locked = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        if (locked) Refuse(path, "in use by another run");
    }
    OpenReplacement(target, &found);
}

void AtomicOutputFile::OpenInPlace()
{
    kind_ = OutputKind::Stream;
    // Not truncating: a device or a FIFO has nothing to empty. A FIFO's open
    // waits for its reader, as any writer's does.
    const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        throw IoError(IoCodeOfOpenErrno(err), path_, std::strerror(err));
    }
    buffer_.Attach(fd, true);
    stream_.rdbuf(&buffer_);
}

void AtomicOutputFile::OpenReplacement(const std::string& target, const struct stat* existing)
{
    kind_ = OutputKind::Replaced;
    target_ = target;
    // The temporary file shares the target's directory because rename cannot cross file systems.
    std::string pattern = TemporaryPattern(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        const int err = errno;
        throw IoError(IoCodeOfOpenErrno(err), path_, std::strerror(err));
    }
    // Recorded before the steps that follow, so that the destructor can remove the file.
    temporary_ = name.data();
    if (existing != nullptr) {
        // The file keeps what it was: its permission bits, its owner if allowed.
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            // Not the owner's to give: the file becomes this user's.
        }
        // Set after fchown, which can clear the set-user-ID and set-group-ID bits.
        fchmod(fd, existing->st_mode & 07777);
    } else {
        // mkstemp gives 0600; a new file of this program gets what the umask allows.
        const mode_t mask = umask(0);
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // the new file 0644.
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    buffer_.Attach(fd, true);
    stream_.rdbuf(&buffer_);
}

void AtomicOutputFile::Prepare()
{
    if (kind_ == OutputKind::StandardOutput) {
        std::cout.flush();
        if (!std::cout) ThrowStandardOutputFailure();
        return;
    }
    stream_.flush();
    // A stream that failed earlier counts as a failure even when Close reports no error.
    const bool written = static_cast<bool>(stream_);
    const int err = buffer_.Close();
    if (!written || err != 0) throw IoError(IoWriteFailed, path_, err != 0 ? std::strerror(err) : "write failed");
    if (kind_ != OutputKind::Replaced) return;
    const int fd = open(temporary_.c_str(), O_RDONLY);
    if (fd >= 0) {
        const int synced = fsync(fd);
        // Saved before close, which may change errno.
        const int err = errno;
        close(fd);
        if (synced != 0) throw IoError(IoWriteFailed, path_, std::strerror(err));
    }
}

void AtomicOutputFile::Publish()
{
    if (kind_ != OutputKind::Replaced || temporary_.empty()) return;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        throw IoError(IoCodeOfOpenErrno(err), path_, std::strerror(err));
    }
    // With the name cleared, the destructor has nothing to unlink and a second Publish does
    // nothing.
    temporary_.clear();
}

bool SameOutputFile(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    if (IsStandardOutputName(a) && IsStandardOutputName(b)) return true;
    struct stat sa {}, sb {};
    // Different paths to one existing file, such as a link and its target, share device and inode
    // numbers.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace pe
