/*
 * Tests Console with pipes in place of a terminal: Type feeds bytes to its input, and Shown
 * collects what it has flushed. The first tests cover words, keys and buffering in the test
 * process itself. The signal tests run in a child process, because they install handlers and may
 * end in termination. There a test body returns a complaint as text, and an empty text means
 * success.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/io_error.hpp"

namespace pe {
namespace {

// A console whose input and output are pipes held by the test.
class PipedConsole {
public:
    PipedConsole()
    {
        // The console gets the read end of the first pipe and the write end of the second; the
        // test keeps the opposite ends. Close-on-exec keeps the descriptors out of programs
        // started later.
        if (pipe2(input_, O_CLOEXEC) != 0 || pipe2(output_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        console_.emplace(input_[0], output_[1]);
    }
    ~PipedConsole()
    {
        // The console is destroyed first, while the descriptors it was given are still open.
        console_.reset();
        for (int fd : {input_[0], input_[1], output_[0], output_[1]})
            if (fd >= 0) close(fd);
    }

    Console& console() { return *console_; }

    void Type(const std::string& bytes)
    {
        // The bytes stay in the pipe until the console reads them, so a test can type ahead. A
        // short write counts as an error, since the test would otherwise run on with cut input.
        if (write(input_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write");
    }
    // Once the write end is closed, the console still gets the bytes left in the pipe and then the
    // end of input.
    void EndInput() { CloseEnd(input_[1]); }
    void CloseOutputReader() { CloseEnd(output_[0]); }

    // What the console has written so far.
    std::string Shown()
    {
        std::string shown;
        pollfd readable{output_[0], POLLIN, 0};
        char chunk[4096];
        // A timeout of 0 makes poll return at once when the pipe is empty, so text still held in
        // the console's buffer yields an empty string here instead of a hang.
        while (poll(&readable, 1, 0) > 0) {
            const ssize_t got = read(output_[0], chunk, sizeof chunk);
            if (got <= 0) break;
            shown.append(chunk, static_cast<std::size_t>(got));
        }
        return shown;
    }

private:
    static void CloseEnd(int& fd)
    {
        close(fd);
        // The destructor skips -1; closing the old number again could hit a descriptor opened
        // since.
        fd = -1;
    }

    int input_[2] = {-1, -1};
    int output_[2] = {-1, -1};
    // Optional because the console needs descriptors that exist only after pipe2 has run in the
    // constructor body.
    std::optional<Console> console_;
};

// The closing nullopt is part of the list, so input without words gives one element, not none. The
// input must have been ended, or the last read would wait.
std::vector<std::optional<std::string>> AllWords(Console& console)
{
    std::vector<std::optional<std::string>> words;
    do {
        words.push_back(console.ReadWord());
    } while (words.back());
    return words;
}

TEST(ConsoleReadWord, TakesTheFirstWordOfEachLineAfterBlanksAndEmptyLines)
{
    using Words = std::vector<std::optional<std::string>>;
    // In the first case the word "1" comes from the second line: after "2000" the rest of its
    // line, " 1 1", is dropped. A carriage return counts as a blank, a comma does not, and a last
    // line needs no line end.
    const struct {
        const char* input;
        Words words;
    } cases[] = {
        {"2000 1 1\n1\n", {"2000", "1", std::nullopt}},
        {"  \t 44.4139\tjunk more\n\n\n   \n\t-3\n", {"44.4139", "-3", std::nullopt}},
        {"\r\n1.7397541\r\n2 \r\n", {"1.7397541", "2", std::nullopt}},
        {"abc,def ghi\nlast line without an end", {"abc,def", "last", std::nullopt}},
        {" \n\t\n", {std::nullopt}},
        {"", {std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        PipedConsole piped;
        piped.Type(c.input);
        piped.EndInput();
        EXPECT_EQ(AllWords(piped.console()), c.words);
    }
}

TEST(ConsoleReadWord, CutsAWordLongerThanAnyNumberAndMarksIt)
{
    PipedConsole piped;
    // This is 60006 + 1024 + 6 = 61036 bytes, which fits the 65536 bytes a Linux pipe holds by
    // default. Much more would block Type, as nothing reads yet.
    piped.Type(std::string(60000, '7') + " rest\n" + std::string(1024, '1') + "\n2027\n");
    const auto longWord = piped.console().ReadWord();
    ASSERT_TRUE(longWord);
    // The mark comes on top of the 1024 characters kept, giving 1027. The remaining sevens and "
    // rest" are dropped, so the next read starts on the second line.
    EXPECT_EQ(*longWord, std::string(1024, '7') + "...");
    EXPECT_EQ(piped.console().ReadWord(), std::string(1024, '1'));  // at the limit: whole
    EXPECT_EQ(piped.console().ReadWord(), "2027");
}

TEST(ConsoleReadWord, WaitsForItsOwnLineAndFlushesThePromptFirst)
{
    PipedConsole piped;
    piped.console().Write("ANUL = ");
    EXPECT_EQ(piped.Shown(), "");  // buffered
    piped.Type("2000 12 31\n");
    EXPECT_EQ(piped.console().ReadWord(), "2000");
    // Nothing called Flush: the read itself sent the prompt out, so a user sees it before having
    // to answer.
    EXPECT_EQ(piped.Shown(), "ANUL = ");
    piped.console().Write("LUNA = ");
    // The rest of the first line was discarded: the next word is on a line of its own.
    EXPECT_FALSE(piped.console().KeyPending());
    piped.Type("7\n");
    EXPECT_EQ(piped.console().ReadWord(), "7");
    EXPECT_EQ(piped.Shown(), "LUNA = ");
}

TEST(ConsoleReadKey, ReadsEscapeSequencesWholeAndTellsALoneEscByItsTimeout)
{
    const struct {
        const char* input;
        int key;
    } cases[] = {
        {"\r", KeyEnter},     {"\n", KeyEnter},        {"q", 'q'},
        {"\x03", 3},          {"\x1b[A", KeyOther},    {"\x1b[15~", KeyOther},
        {"\x1b[1;5C", KeyOther}, {"\x1bOP", KeyOther}, {"\x1b", KeyEsc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        PipedConsole piped;
        piped.Type(c.input);  // the input stays open: a lone Esc must not wait for more
        EXPECT_EQ(piped.console().ReadKey(), c.key);
        // Had part of a sequence such as "[15~" been left unread, the next key would be one of its
        // characters and not this one.
        piped.Type("!");
        EXPECT_EQ(piped.console().ReadKey(), '!');  // nothing of the sequence is left over
    }

    PipedConsole piped;
    // Four keys: Esc, x, Esc, Esc. An Esc followed by x or by another Esc starts no sequence, and
    // the last one is settled by the end of input.
    piped.Type("\x1bx\x1b\x1b");
    piped.EndInput();
    EXPECT_EQ(piped.console().ReadKey(), KeyEsc);  // Esc and a plain key are two keys
    EXPECT_EQ(piped.console().ReadKey(), 'x');
    EXPECT_EQ(piped.console().ReadKey(), KeyEsc);
    EXPECT_EQ(piped.console().ReadKey(), KeyEsc);
    EXPECT_EQ(piped.console().ReadKey(), KeyEndOfInput);
}

TEST(ConsoleKeys, KeysAndWordsComeFromOneStreamAndTheEndOfInputCountsAsAKey)
{
    PipedConsole piped;
    Console& console = piped.console();
    EXPECT_FALSE(console.KeyPending());
    // The carriage return is taken as a key, and the word read after it starts exactly at "2000":
    // neither call may keep bytes from the other.
    piped.Type("\r2000\n1\n");
    EXPECT_TRUE(console.KeyPending());
    EXPECT_EQ(console.ReadKey(), KeyEnter);
    EXPECT_EQ(console.ReadWord(), "2000");
    EXPECT_EQ(console.ReadWord(), "1");
    EXPECT_FALSE(console.KeyPending());
    piped.Type("x");
    EXPECT_TRUE(console.KeyPending());
    EXPECT_TRUE(console.KeyPending());  // testing takes nothing
    EXPECT_EQ(console.ReadKey(), 'x');
    EXPECT_FALSE(console.KeyPending());
    piped.EndInput();
    // A caller that polls before reading must see the end as something to read, or it would wait
    // for a key that cannot come.
    EXPECT_TRUE(console.KeyPending());
    EXPECT_EQ(console.ReadKey(), KeyEndOfInput);
    EXPECT_EQ(console.ReadWord(), std::nullopt);
}

TEST(ConsoleOutput, IsBufferedUntilFlushAndNeverClearsAPipe)
{
    PipedConsole piped;
    Console& console = piped.console();
    EXPECT_FALSE(console.OutputIsTerminal());
    EXPECT_FALSE(console.InputIsTerminal());
    // The expected text below has no escape codes in front, which shows that this call adds
    // nothing when the output is no terminal.
    console.ClearScreen();
    console.Write("Apasati :");
    console.WriteLine("");
    console.WriteLine("  Venus rasarit  5. 3.2024 :    6 42");
    EXPECT_EQ(piped.Shown(), "");
    console.Flush();
    EXPECT_EQ(piped.Shown(), "Apasati :\n  Venus rasarit  5. 3.2024 :    6 42\n");
    // Flushing again with an empty buffer must not repeat the earlier text.
    console.Flush();
    EXPECT_EQ(piped.Shown(), "");
}

// Runs `body` in a child process with the signal handlers installed; body
// returns what went wrong, or "" when all went well.
void InChildWithSignalHandlers(const std::function<std::string()>& body)
{
    // EXPECT_EXIT runs the block in a child, so the alarm and handlers do not touch the other
    // tests. The child must exit with 0 and print nothing to stderr; a complaint breaks both
    // conditions and appears in the failure message.
    EXPECT_EXIT(
        {
            alarm(20);  // a wait that never ends fails instead of hanging the tests
            InstallSignalHandlers();
            const std::string complaint = body();
            std::fputs(complaint.c_str(), stderr);
            std::exit(complaint.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
}

// Sends `sig` to this process from another one, after `delayMs`.
void SignalMeLater(int sig, int delayMs)
{
    // Taken before the fork, as getpid in the child would name the child.
    const pid_t me = getpid();
    if (fork() == 0) {
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(me, sig);
        // _exit leaves without running exit handlers or flushing stdio buffers copied from the
        // parent.
        _exit(0);
    }
}

// The signal with which `read` gave up, or 0 when it returned.
int TerminationOf(const std::function<void()>& read)
{
    try {
        read();
        return 0;
    } catch (const TerminationRequested& t) {
        return t.signal;
    }
}

TEST(ConsoleSignals, ATerminatingSignalEndsAWaitingRead)
{
    // SIGINT appears only in line mode, because in key mode it is a key press and does not end the
    // read.
    const struct {
        int sig;
        bool keyMode;
        bool beforeTheWait;
    } cases[] = {
        {SIGTERM, false, true}, {SIGTERM, true, false}, {SIGHUP, false, false},
        {SIGHUP, true, true},   {SIGINT, false, false}, {SIGINT, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.sig << (c.keyMode ? " key mode" : " line mode")
                                        << (c.beforeTheWait ? " before" : " during") << " the wait");
        InChildWithSignalHandlers([&]() -> std::string {
            PipedConsole piped;  // open and empty: a read waits
            Console& console = piped.console();
            if (c.keyMode) console.EnterKeyMode();
            // raise returns after the handler has run, so the read must notice a signal that is
            // already pending. With the delay of 100 ms the signal is meant to arrive while the
            // read waits. Both ways must end it.
            if (c.beforeTheWait)
                raise(c.sig);
            else
                SignalMeLater(c.sig, 100);
            const int ended = c.keyMode ? TerminationOf([&] { console.ReadKey(); })
                                        : TerminationOf([&] { console.ReadWord(); });
            if (ended != c.sig) return "the read ended with " + std::to_string(ended);
            // Throwing does not use the signal up: it can still be asked for afterwards.
            if (PendingTerminationSignal() != c.sig) return "not pending";
            if (TakeInterrupt()) return "taken as an interrupt";
            return "";
        });
    }
}

// The same signal changes its meaning with the mode: an interrupt to be taken in key mode, a
// termination in line mode.
TEST(ConsoleSignals, InKeyModeSigintIsAKeyPressTakenOnce)
{
    InChildWithSignalHandlers([]() -> std::string {
        PipedConsole piped;
        Console& console = piped.console();
        console.EnterKeyMode();
        raise(SIGINT);  // as the walk sees it between days
        if (PendingTerminationSignal() != 0) return "taken as a termination";
        if (!TakeInterrupt()) return "not taken";
        if (TakeInterrupt()) return "taken twice";

        SignalMeLater(SIGINT, 100);  // as a waiting key read sees it: Ctrl+C
        // 3 is the code a terminal sends for Ctrl+C, so callers handle the signal and the typed
        // key alike. Returning it also takes the interrupt, as the next check shows.
        if (console.ReadKey() != 3) return "the waiting key read did not return Ctrl+C";
        if (TakeInterrupt()) return "left pending after the key read";
        if (PendingTerminationSignal() != 0) return "taken as a termination";

        console.EnterLineMode();
        raise(SIGINT);
        if (PendingTerminationSignal() != SIGINT) return "in line mode it is no termination";
        return "";
    });
}

TEST(ConsoleSignals, AClosedConsoleIsAWriteErrorNotADeath)
{
    InChildWithSignalHandlers([]() -> std::string {
        PipedConsole piped;
        // With no reader left, a write raises SIGPIPE, which by default kills the process. The
        // flush must come back with an error instead.
        piped.CloseOutputReader();
        // Outside the try block, because the line is only buffered here and the error belongs to
        // Flush.
        piped.console().WriteLine("Jupiter trecere la meridian  1. 1.2000 :   19  9");
        try {
            piped.console().Flush();
            return "flushed into a closed pipe";
        } catch (const IoError& e) {
            if (e.code() != IoWriteFailed) return "code " + std::to_string(e.code());
        }
        return "";
    });
}

}  // namespace
}  // namespace pe
