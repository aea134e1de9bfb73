/*
 * Exercises AtomicOutputFile on real files, links, FIFOs and device nodes, then checks what is
 * left on disk. One helper runs Open, Stream and Commit in that order, and another reads the bytes
 * back. A refusal has to come out of Open as an IoError, while a full device is reported by
 * Commit. Each test makes its own temporary directory, so counting its entries shows whether a
 * temporary file stayed behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/atomic_output.hpp"
#include "platform/io_error.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

using test::TempDir;

namespace fs = std::filesystem;

// Reads up to end of file, so on a FIFO it returns only after the writing end is closed. A path
// that cannot be opened gives an empty string, not an error.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& text)
{
    AtomicOutputFile file;
    file.Open(path.string());
    file.Stream() << text;
    file.Commit();
}

// The refusals: each before anything is written, naming the file.
TEST(AtomicOutputFile, RefusesWhatCannotBeReplacedBeforeWriting)
{
    const TempDir dir;
    fs::create_directory(dir / "a-directory");
    std::ofstream(dir / "read-only") << "kept";
    fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(dir / "nothing", dir / "dangling");
    std::ofstream(dir / "locked") << "a classic run's lines";
    // A flock belongs to the open file description, so this lock conflicts with another open of
    // the file even inside one process. Closing holder would free it, so it stays open until the
    // checks are done.
    const int holder = open((dir / "locked").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    const struct {
        std::string name;
        std::string why;
    } cases[] = {
        {"a-directory", "is a directory"},
        {"read-only", "is read-only"},
        {"dangling", "symbolic link to nothing"},
        {"locked", "in use by another run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = dir.Entries();
        // Declared outside the try block so that it is still alive when the entries are counted;
        // clean-up in a destructor cannot hide a temporary file.
        AtomicOutputFile file;
        try {
            file.Open((dir / c.name).string());
            ADD_FAILURE() << "opened";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), IoAccessDenied);
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
        EXPECT_EQ(dir.Entries(), before);  // no temporary file
    }
    EXPECT_EQ(Bytes(dir / "read-only"), "kept");
    EXPECT_EQ(Bytes(dir / "locked"), "a classic run's lines");
    close(holder);
}

// A regular file is replaced whole and keeps its permission bits; a link to
// one is followed and stays a link; a name too long for NAME.XXXXXX works.
TEST(AtomicOutputFile, ReplacesRegularFilesKeepingModeLinksAndLongNames)
{
    const TempDir dir;
    std::ofstream(dir / "kept-mode") << "old";
    fs::permissions(dir / "kept-mode", static_cast<fs::perms>(0640));
    WriteWhole(dir / "kept-mode", "new");
    EXPECT_EQ(Bytes(dir / "kept-mode"), "new");
    EXPECT_EQ(static_cast<int>(fs::status(dir / "kept-mode").permissions()), 0640);

    std::ofstream(dir / "target") << "old";
    // The relative target is resolved from the link's own directory, not from the working
    // directory of the test.
    fs::create_symlink("target", dir / "link");
    WriteWhole(dir / "link", "through the link");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(Bytes(dir / "target"), "through the link");

    // 255 bytes is the usual Linux limit for one name; a suffix of .XXXXXX would make it 262.
    const std::string longest(255, 'n');
    WriteWhole(dir / longest, "long");
    EXPECT_EQ(Bytes(dir / longest), "long");
    EXPECT_EQ(dir.Entries(), 4u);  // kept-mode, target, link, the long one: no temporary left
}

// A FIFO and a character device are written in place: still what they were.
TEST(AtomicOutputFile, WritesFifosAndDevicesInPlace)
{
    const TempDir dir;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    // Opening a FIFO normally waits for the other end, so reader and writer need separate threads.
    // The string is looked at only after join, which also needs the writer to have closed its end.
    std::thread reader([&] { read = Bytes(fifo); });
    WriteWhole(fifo, "rows\n");
    reader.join();
    EXPECT_EQ(read, "rows\n");
    EXPECT_TRUE(fs::is_fifo(fifo));

    for (const char* name : {"-", "/dev/stdout"}) {
        AtomicOutputFile standard;
        standard.Open(name);
        EXPECT_EQ(standard.Kind(), OutputKind::StandardOutput) << name;
    }

    // The system's own devices are never risked: nodes of the same kind in
    // the test's directory (root only).
    const fs::path null = dir / "null", full = dir / "full";
    // Making device nodes needs privilege. The skip ends the test here, but the FIFO and standard
    // output checks above have already run.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no character devices without root";
    AtomicOutputFile toNull;
    toNull.Open(null.string());
    EXPECT_EQ(toNull.Kind(), OutputKind::Stream);
    toNull.Stream() << "gone";
    toNull.Commit();
    EXPECT_TRUE(fs::is_character_file(null));

    AtomicOutputFile toFull;
    toFull.Open(full.string());
    // This insertion of 65536 bytes is outside the try block, so an exception thrown here would
    // fail the test: the error has to wait for Commit.
    toFull.Stream() << std::string(1 << 16, 'x');
    try {
        toFull.Commit();
        ADD_FAILURE() << "a full device took the rows";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoWriteFailed);
    }
    EXPECT_TRUE(fs::is_character_file(full));

}

TEST(AtomicOutputFile, SameFileByNameOrByLink)
{
    const TempDir dir;
    std::ofstream(dir / "t") << "x";
    fs::create_symlink("t", dir / "l");
    // Names that do not exist yet are valid input too: two different new names compare as
    // different files.
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {(dir / "t").string(), (dir / "t").string(), true},
        {(dir / "t").string(), (dir / "l").string(), true},
        {"-", "/dev/stdout", true},
        {(dir / "t").string(), (dir / "new").string(), false},
        {(dir / "new").string(), (dir / "other").string(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameOutputFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace pe
