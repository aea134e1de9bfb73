#include "platform/io_error.hpp"

#include <cerrno>

namespace pe {

int IoCodeOfOpenErrno(int err) noexcept
{
    switch (err) {
    case ENOENT: return IoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return IoPathNotFound;
    case EMFILE:
    case ENFILE: return IoTooManyOpenFiles;
    default: return IoAccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ...
    }
}

}  // namespace pe
