#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/io_error.hpp"
#include "platform/result_file.hpp"

namespace pe {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "pe-result-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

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
    const std::string unwritable = access(readOnly.c_str(), W_OK) != 0 ? readOnly.string() : "/sys";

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

TEST(ResultFile, AWriteFailureIsReportedOnceAtFlushOrAtClose)
{
    const std::string full = std::string(std::strerror(ENOSPC));
    {
        ResultFile file = ResultFile::Create("/dev", "full");
        file.WriteLine("x");
        try {
            file.Flush();
            ADD_FAILURE() << "flushed to /dev/full";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), IoWriteFailed);
            EXPECT_EQ(std::string(e.what()), "/dev/full: " + full);
        }
        EXPECT_NO_THROW(file.Close());  // the lost line was reported already
    }
    {
        ResultFile file = ResultFile::Create("/dev", "full");
        file.WriteLine("x");
        try {
            file.Close();
            ADD_FAILURE() << "closed /dev/full with a line unwritten";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), IoWriteFailed);
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_NO_THROW(file.Close());
    }
    {
        ResultFile file = ResultFile::Create("/dev", "full");
        file.WriteLine("x");
        // The destructor stays silent.
    }
}

}  // namespace
}  // namespace pe
