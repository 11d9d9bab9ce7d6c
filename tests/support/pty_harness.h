// One pseudo-terminal harness for the tests and benchmarks that run the
// terminal back end or the whole program on a terminal: a child on the slave
// side of a new pty, the test on the master side reading what reaches the
// terminal and typing keys, and a pipe on which the child reports values.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct PtyChild {
    pid_t pid = -1;
    int master = -1;   // the terminal: what the child sends, and where keys are typed
    int results = -1;  // what the child reports, as one int per value
    std::string slave_name;
};

struct PtyOptions {
    const char* term = "xterm-256color";
    int rows = 25;
    int cols = 80;
    bool ignore_hangup = false;  // the child starts with SIGHUP ignored (as under nohup)
    bool keep_stderr = false;    // false: the child's standard error goes to /dev/null
    // The child's locale (LANG, with LC_ALL and LC_CTYPE unset), and where its
    // locales are looked up (LOCPATH; empty: the system's).
    std::string lang = "C.UTF-8";
    std::string locale_path;
};

// Runs `body` in a child whose standard input and output are a new pty with
// TERM set; `body`'s result is the child's exit status. The child has a
// process group of its own whose parent is in the same session: a group that
// is not orphaned, so a stop signal does stop it.
PtyChild pty_spawn(const PtyOptions& options, const std::function<int(int results)>& body);

void pty_set_size(int fd, int rows, int cols);
// In the child: reports one value to the test.
void pty_report(int results, int value);
// In the child: writes all of `bytes` to `fd`, going on after a write that a
// signal interrupted or cut short; false on any other failure.
bool pty_write_all(int fd, std::string_view bytes);
// The next value the child reported, or nothing if none came within the time.
std::optional<int> pty_next_result(int results, int timeout_ms = 3000);
// Reads the terminal until `marker` has arrived (or, with an empty marker,
// until nothing more comes for 150 ms), for at most `timeout_ms`.
std::string pty_read(int master, const std::string& marker, int timeout_ms = 3000);
// Reads exactly `n` bytes, each part within 5 seconds; false when they did not come.
bool pty_read_exactly(int fd, void* data, std::size_t n);
void pty_type(const PtyChild& child, const std::string& keys);
// How long pty_finish waits for a child to end.
inline constexpr int PTY_FINISH_WAIT_MS = 10000;
// Waits for the child (unless already reaped: pid -1), reading what it still
// sends, and closes the pty and the pipe; the child's wait status. A child
// that has not ended within `timeout_ms` is killed (SIGKILL, so the status
// says so and the test fails) and said so on standard error: no session can
// hold the suite.
int pty_finish(PtyChild& child, int timeout_ms = PTY_FINISH_WAIT_MS);
