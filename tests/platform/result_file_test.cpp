/*
 * Checks ResultFile from creation to the bytes on disk: lines are buffered, ended with CR LF, and
 * written out by Flush, Close or the destructor. Create either returns an open file or throws an
 * IoError whose code and exact message are compared. A temporary limit on file size provokes write
 * failures, after which the file must hold complete lines only. Other tests cover targets that are
 * not regular files and a file that is still open elsewhere.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/io_error.hpp"
#include "platform/result_file.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

using test::TempDir;

namespace fs = std::filesystem;

// Binary mode keeps CR LF visible to the comparisons. A file that cannot be opened reads as an
// empty string.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResultFile, EmptiesAnOldFileAndEndsEveryLineWithCrLf)
{
    const TempDir dir;
    std::ofstream(dir.path() / "tmpl.dat") << "an older run's much longer content\r\n";

    ResultFile file = ResultFile::Create(dir.str(), "tmpl.dat");
    EXPECT_TRUE(file.IsOpen());
    // The name is the directory as given, a slash and the file name; the error messages below
    // begin with the same path.
    EXPECT_EQ(file.Name(), dir.str() + "/tmpl.dat");
    file.WriteLine("Jupiter trecere la meridian  1. 1.2000 :   19  9");
    file.WriteLine("");
    file.WriteLine(" Uranus apus  1. 1.2000 :    0  3 ; 23 59");
    file.Close();
    file.Close();  // harmless
    EXPECT_FALSE(file.IsOpen());

    EXPECT_EQ(FileBytes(dir.path() / "tmpl.dat"),
              "Jupiter trecere la meridian  1. 1.2000 :   19  9\r\n"
              "\r\n"
              " Uranus apus  1. 1.2000 :    0  3 ; 23 59\r\n");
}

TEST(ResultFile, KeepsEveryLineInOrderAcrossBufferFlushesAndMoves)
{
    const TempDir dir;
    std::string expected;
    {
        ResultFile file = ResultFile::Create(dir.str(), "raspl.dat");
        ResultFile moved;
        for (int i = 0; i < 20000; ++i) {
            if (i == 7000) moved = std::move(file);  // a move keeps the unwritten lines
            const std::string line = "line " + std::to_string(i);
            (i < 7000 ? file : moved).WriteLine(line);
            expected += line + "\r\n";
        }
        // After the move only one object owns the open file, so the two destructors at the end of
        // the scope cannot both write to it.
        EXPECT_FALSE(file.IsOpen());
        // The destructor closes and writes out the rest.
    }
    EXPECT_EQ(FileBytes(dir.path() / "raspl.dat"), expected);
}

TEST(ResultFile, CreateReportsTheRunTimeCodeAndTheSystemsReason)
{
    const TempDir dir;
    std::ofstream(dir.path() / "plain") << "x";
    fs::create_directory(dir.path() / "appl.dat");
    // A directory we may not write; the superuser may write anywhere, but not into /sys.
    const fs::path readOnly = dir.path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not stop the superuser, for whom access succeeds here; /sys then stands
    // in, as it refuses new files even to root.
    const std::string unwritable = access(readOnly.c_str(), W_OK) != 0 ? readOnly.string() : "/sys";

    // EISDIR and EACCES share one run-time code, so only the system's text in the message tells
    // those two cases apart.
    const struct {
        const char* what;
        std::string directory;
        int code;
        int err;
    } cases[] = {
        {"missing directory", dir.str() + "/missing", IoFileNotFound, ENOENT},
        {"a file where a directory should be", dir.str() + "/plain", IoPathNotFound, ENOTDIR},
        {"a directory of the file's name", dir.str(), IoAccessDenied, EISDIR},
        {"a directory without write permission", unwritable, IoAccessDenied, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ResultFile::Create(c.directory, "appl.dat");
            ADD_FAILURE() << "created";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(std::string(e.what()), c.directory + "/appl.dat: " + std::strerror(c.err));
        }
    }
}

// A file size limit on this process, as `ulimit -f` sets it; writes beyond
// it fail with EFBIG (SIGXFSZ is ignored meanwhile, as the program does).
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered; the other way round, a write in between
    // could end the process with SIGXFSZ.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &action_);
        rlimit limit = before_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privilege.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back up before SIGXFSZ gets its earlier
    // action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        sigaction(SIGXFSZ, &action_, nullptr);
    }

private:
    // Both saved settings belong to the whole process, so objects of this class must be destroyed
    // in the reverse order of their creation.
    rlimit before_{};
    struct sigaction action_ {};
};

TEST(ResultFile, AFailedWriteCutsTheFileBackToItsLastCompleteLineAndIsReportedOnce)
{
    const std::string line(48, 'x');  // 50 bytes with CR LF
    const struct {
        const char* what;
        rlim_t limit;
        int lines;      // written
        bool byClose;   // the failure comes at Close, not at Flush
        long kept;      // complete lines left in the file
    } cases[] = {
        {"inside a line", 120, 3, false, 2},
        {"at a line end", 100, 3, true, 2},
        {"inside the first line", 30, 1, true, 0},
        {"after earlier flushes", 70000, 2000, false, 1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string path = dir.str() + "/tmpl.dat";
        {
            ResultFile file = ResultFile::Create(dir.str(), "tmpl.dat");
            // Made after the file, so it is destroyed first and the old limit is back before the
            // file's destructor runs.
            const FileSizeLimit limit(c.limit);
            try {
                // The loop is inside the try block because a full buffer may be written out, and
                // fail, during WriteLine itself.
                for (int i = 0; i < c.lines; ++i) file.WriteLine(line);
                if (c.byClose)
                    file.Close();
                else
                    file.Flush();
                ADD_FAILURE() << "written beyond the limit";
            } catch (const IoError& e) {
                EXPECT_EQ(e.code(), IoWriteFailed);
                EXPECT_EQ(std::string(e.what()), path + ": " + std::strerror(EFBIG) + "; the file holds " +
                                                     std::to_string(c.kept) +
                                                     (c.kept == 1 ? " complete line" : " complete lines"));
            }
            // The failure has already closed the file, yet the count of complete lines can still
            // be asked for.
            EXPECT_EQ(file.LinesInFile(), c.kept);
            EXPECT_FALSE(file.IsOpen());
            EXPECT_NO_THROW(file.Flush());  // reported already
            EXPECT_NO_THROW(file.Close());
        }
        std::string expected;
        for (long i = 0; i < c.kept; ++i) expected += line + "\r\n";
        EXPECT_EQ(FileBytes(path), expected);
    }
}

TEST(ResultFile, OnlyARegularFileIsWrittenAndNothingElseIsFollowedOrEmptied)
{
    const TempDir dir;
    const fs::path target = dir.path() / "target";
    std::ofstream(target) << "keep me\n";
    fs::create_directory(dir.path() / "link");
    fs::create_symlink(target, dir.path() / "link" / "tmpl.dat");
    fs::create_directory(dir.path() / "dangling");
    // The link's target does not exist; an open that followed the link while creating would make
    // it, which the check at the end would notice.
    fs::create_symlink(dir.path() / "created-by-the-link", dir.path() / "dangling" / "tmpl.dat");
    fs::create_directory(dir.path() / "fifo");
    // Nobody reads this FIFO, so a Create that waited for a reader would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo((dir.path() / "fifo" / "tmpl.dat").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "read-fifo");
    ASSERT_EQ(mkfifo((dir.path() / "read-fifo" / "tmpl.dat").c_str(), 0600), 0);
    // A reader on the FIFO: its open no longer waits, but it is still no file.
    const int reader = open((dir.path() / "read-fifo" / "tmpl.dat").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const struct {
        const char* what;
        std::string directory;
        std::string name;
        const char* kind;
    } cases[] = {
        {"a symbolic link to a file", (dir.path() / "link").string(), "tmpl.dat", "a symbolic link"},
        {"a dangling symbolic link", (dir.path() / "dangling").string(), "tmpl.dat", "a symbolic link"},
        {"a FIFO without reader", (dir.path() / "fifo").string(), "tmpl.dat", "a FIFO"},
        {"a FIFO with a reader", (dir.path() / "read-fifo").string(), "tmpl.dat", "a FIFO"},
        {"a device", "/dev", "null", "a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ResultFile::Create(c.directory, c.name);
            ADD_FAILURE() << "created";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), IoAccessDenied);
            EXPECT_EQ(std::string(e.what()),
                      c.directory + "/" + c.name + ": is " + c.kind + ", not a regular file; nothing written");
        }
    }
    char byte;
    // Zero means end of file: the FIFO is empty and has no writer. A stray byte would give 1, and
    // a writer still open would give -1 on this non-blocking descriptor.
    EXPECT_EQ(read(reader, &byte, 1), 0) << "something was written into the FIFO";
    close(reader);
    EXPECT_EQ(FileBytes(target), "keep me\n");
    EXPECT_FALSE(fs::exists(dir.path() / "created-by-the-link"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link" / "tmpl.dat"));
}

TEST(ResultFile, AFileInUseByAnotherRunIsRefusedAndLeftAsItIs)
{
    const TempDir dir;
    const std::string path = dir.str() + "/tmpl.dat";
    ResultFile first = ResultFile::Create(dir.str(), "tmpl.dat");
    first.WriteLine("Jupiter trecere la meridian  1. 1.2000 :   19  9");
    // Puts the first line on disk before the second Create, so that emptying the file by mistake
    // would show in the final comparison.
    first.Flush();
    // Another open of the file is another run's, as far as the lock goes.
    try {
        ResultFile::Create(dir.str(), "tmpl.dat");
        ADD_FAILURE() << "a second run had the file";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoAccessDenied);
        EXPECT_EQ(std::string(e.what()), path + ": in use by another run; nothing written");
    }
    // The refused attempt must not disturb the first owner, which goes on writing after its
    // earlier line.
    first.WriteLine("Jupiter trecere la meridian  2. 1.2000 :   19  5");
    first.Close();
    EXPECT_EQ(FileBytes(path),
              "Jupiter trecere la meridian  1. 1.2000 :   19  9\r\nJupiter trecere la meridian  2. 1.2000 :   19  5\r\n");
    // Closed, the file is free again.
    EXPECT_NO_THROW(ResultFile::Create(dir.str(), "tmpl.dat").Close());
    // Creating and closing without a line leaves an empty file, so the two earlier lines are gone.
    EXPECT_EQ(FileBytes(path), "");
}

}  // namespace
}  // namespace pe
