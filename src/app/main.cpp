#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "platform/console.hpp"

namespace {

// The directory of this program, from the kernel (not argv[0], which the
// caller chooses), with its final slash; "" if it cannot be read.
std::string OwnDirectory()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string self(path, static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/') + 1);
}

// `serve`: the web server is a program of its own, so that every other run
// does without its libraries. It is beside this one in the build tree and
// under libexec in an installation; the arguments after "serve" are its own.
int RunServeProgram(char** argv)
{
    const std::string dir = OwnDirectory();
    for (const std::string& candidate : {dir + "planet-events-serve", dir + PE_SERVER_FROM_BINDIR}) {
        if (access(candidate.c_str(), X_OK) != 0) continue;
        argv[1] = const_cast<char*>("planet-events-serve");
        execv(candidate.c_str(), argv + 1);
        std::fprintf(stderr, "planet-events: serve: %s: %s\n", candidate.c_str(), std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "planet-events: serve: the server's program planet-events-serve is not installed\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    pe::EnsureStandardDescriptors();
    if (argc <= 1) return pe::RunProgram();
    if (std::string(argv[1]) == "serve") return RunServeProgram(argv);
    try {
        return pe::RunBatch(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // Caught here, the run's files have been taken back on the way
        // (no temporary file is left), and the end is one line.
        std::fputs("planet-events: out of memory: ask for fewer dates, bodies or events (or allow more memory)\n",
                   stderr);
        return pe::OutOfMemoryStatus;
    }
}
