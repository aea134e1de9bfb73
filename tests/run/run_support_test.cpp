/*
 * Ends guarded runs by exceptions thrown after two lines are written, then checks the returned
 * status, that the file is closed and the exact bytes left on disk. Each ending gets its own
 * temporary directory, console and file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/run_time_error.hpp"
#include "run/run_support.hpp"
#include "platform/io_error.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

// Every ending keeps the lines written before it in the file, and exits
// with the ending's own status.
TEST(RunGuarded, EveryEndingClosesTheFileWithItsLinesAndGivesItsStatus)
{
    const struct {
        const char* name;
        void (*fail)();
        // For the two terminations this is 128 plus the signal number: 15 gives 143, 1 gives 129.
        int status;
    } endings[] = {
        {"overflow", [] { throw RunTimeError(FloatingPointOverflow); }, 205},
        {"invalid number", [] { throw RunTimeError(InvalidNumericFormat); }, 106},
        {"console gone", [] { throw IoError(IoWriteFailed, "standard output", "Broken pipe"); }, 101},
        {"SIGTERM", [] { throw TerminationRequested(15); }, 143},
        {"SIGHUP", [] { throw TerminationRequested(1); }, 129},
    };
    for (const auto& ending : endings) {
        const test::TempDir temp("guard");
        const std::string dir = temp.str();
        Console console;
        // Declared outside the guarded body, so it outlives the exception and can be examined
        // afterwards.
        ResultFile file;
        const int status = RunGuarded(console, file, [&]() -> int {
            file = ResultFile::Create(dir, "tmpl.dat");
            ConsoleAndFileSink sink(console, &file, /*quiet=*/true);
            sink.WriteFileLine("first");
            sink.WriteFileLine("second");
            ending.fail();
            // Not reached, since each ending throws; it only completes the int result.
            return 0;
        });
        EXPECT_EQ(status, ending.status) << ending.name;
        EXPECT_FALSE(file.IsOpen()) << ending.name;
        // Comparing the whole content also shows that nothing was added after the second line.
        EXPECT_EQ(test::ReadFile(dir + "/tmpl.dat"), "first\r\nsecond\r\n") << ending.name;
    }
}

}  // namespace
}  // namespace pe
