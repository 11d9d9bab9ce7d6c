// User input as messages echo it: control bytes as escapes, values cut after
// 60 characters, names whole; and the one whole write of the program.
#include "base/echoed_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/write_whole.h"

namespace {

TEST(EchoedText, ControlBytesBecomeEscapes) {
    struct Case {
        const char* what;
        std::string given;
        std::string echoed;
    };
    const Case cases[] = {
        {"plain text stays", "poems/autumn.txt", "poems/autumn.txt"},
        {"ESC as \\e, BEL as \\x07", "x\x1b]0;t\x07", "x\\e]0;t\\x07"},
        {"a clear-screen sequence", "\x1b[2J", "\\e[2J"},
        {"SO, SI, DEL and a line end", "a\x0e\x0f\x7f\n", "a\\x0e\\x0f\\x7f\\x0a"},
        {"a C1 control (CSI) in UTF-8",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"a byte that is no UTF-8", "caf\x82", "caf\\x82"},
        {"UTF-8 letters stay", "caf\xc3\xa9 \xe2\x80\x94", "caf\xc3\xa9 \xe2\x80\x94"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(echoed_name(c.given), c.echoed) << c.what;
        EXPECT_EQ(echoed_value(c.given, true), c.echoed) << c.what;
    }
}

// A value is cut after 60 characters (a character of UTF-8 counts once, an
// escape as the one byte it stands for); a name never is.
TEST(EchoedText, ValuesAreCutAfterSixtyCharacters) {
    const std::string sixty(60, 'a');
    EXPECT_EQ(echoed_value(sixty, true), sixty);
    EXPECT_EQ(echoed_value(sixty + "b", true), sixty + "\u2026");
    EXPECT_EQ(echoed_value(sixty + "b", false), sixty + "...");
    EXPECT_EQ(echoed_value(std::string(10000, 'a'), true), sixty + "\u2026");
    std::string accented;
    for (int i = 0; i < 61; ++i) accented += "\xc3\xa9";
    EXPECT_EQ(echoed_value(accented, true), accented.substr(0, 120) + "\u2026");
    EXPECT_EQ(echoed_value(std::string(59, 'a') + "\x1b\x1b", true), std::string(59, 'a') + "\\e\u2026");
    EXPECT_EQ(echoed_name(std::string(5000, 'n')), std::string(5000, 'n'));
}

// All of a text reaches a descriptor, however the writes take it: again after
// a signal, on after a short write; a failure stops it with the count that
// went out.
TEST(WriteWhole, GoesOnUntilAllIsOutOrAWriteFails) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    int calls = 0;
    const WriteBytes bumpy = [&calls](int fd, std::span<const char> bytes) -> ssize_t {
        ++calls;
        if (calls == 1) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 3));
    };
    EXPECT_EQ(write_whole(pipe_ends[1], "abcdefgh", bumpy), 8u);
    EXPECT_EQ(calls, 4);
    char got[9] = {};
    EXPECT_EQ(::read(pipe_ends[0], got, 8), 8);
    EXPECT_EQ(std::string(got), "abcdefgh");
    const WriteBytes full = [](int fd, std::span<const char> bytes) -> ssize_t {
        if (bytes.size() < 8) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, bytes.data(), 5);
    };
    EXPECT_EQ(write_whole(pipe_ends[1], "abcdefgh", full), 5u);
    EXPECT_EQ(errno, ENOSPC);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

}  // namespace
