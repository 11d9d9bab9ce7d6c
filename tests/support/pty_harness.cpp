// The pseudo-terminal harness (see pty_harness.h).
#include "support/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <cstdlib>

void pty_set_size(int fd, int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(fd, TIOCSWINSZ, &size);
}

// A pipe write this small is atomic, so the reader in pty_next_result gets the whole int or none
// of it.
void pty_report(int results, int value) {
    (void)!write(results, &value, sizeof value);
}

// On an early return pid is still -1, so pty_finish skips the wait and just closes whatever was
// opened.
PtyChild pty_spawn(const PtyOptions& options, const std::function<int(int results)>& body) {
    PtyChild child;
    child.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (child.master < 0 || grantpt(child.master) != 0 || unlockpt(child.master) != 0) return child;
    child.slave_name = ptsname(child.master);
    // Set before the fork, so the child finds the right size at its first query.
    pty_set_size(child.master, options.rows, options.cols);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        // Parent and child both make this call, so the group exists before either goes on,
        // whichever runs first; pty_finish signals the child by that group.
        setpgid(0, 0);
        close(pipe_fds[0]);
        // A master left open in the child would keep the terminal from hanging up when the test
        // closes its own.
        close(child.master);
        const int slave = open(child.slave_name.c_str(), O_RDWR | O_NOCTTY);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        if (!options.keep_stderr) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
        }
        setenv("TERM", options.term, 1);
        setenv("LANG", options.lang.c_str(), 1);
        // LC_ALL and LC_CTYPE take precedence over LANG, so either one inherited from the test's
        // environment would hide the locale chosen here.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        if (!options.locale_path.empty()) setenv("LOCPATH", options.locale_path.c_str(), 1);
        if (options.ignore_hangup) std::signal(SIGHUP, SIG_IGN);
        // _exit skips the exit handlers and stdio flushing inherited from the test, whose buffered
        // output would otherwise appear twice.
        _exit(body(pipe_fds[1]));
    }
    setpgid(child.pid, child.pid);
    // With the parent's write end closed, the pipe reports end of file once the child is gone, and
    // pty_next_result returns at once instead of waiting out its time.
    close(pipe_fds[1]);
    child.results = pipe_fds[0];
    return child;
}

std::string pty_read(int master, const std::string& marker, int timeout_ms) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Searching all the text so far finds a marker split between two reads, and looking before
        // the deadline test accepts one that came in the last read. The result may run on past the
        // marker.
        if (!marker.empty() && out.find(marker) != std::string::npos) return out;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return out;
        pollfd pfd{master, POLLIN, 0};
        // With 20 ms left and no marker the wait is 20, not 150, so the quiet period never
        // outlasts the deadline.
        const int wait_ms = marker.empty() ? std::min<int>(150, static_cast<int>(left.count()))
                                           : static_cast<int>(left.count());
        if (poll(&pfd, 1, wait_ms) <= 0) {
            if (marker.empty()) return out;
            continue;
        }
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        // On Linux, reading the master fails once the slave side has been closed; what was
        // gathered is still returned.
        if (n <= 0) return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

bool pty_write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<int> pty_next_result(int results, int timeout_ms) {
    pollfd pfd{results, POLLIN, 0};
    if (poll(&pfd, 1, timeout_ms) <= 0) return std::nullopt;
    int value = 0;
    if (read(results, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
    return value;
}

// On false, the first part of the buffer may already have been overwritten.
bool pty_read_exactly(int fd, void* data, std::size_t n) {
    auto* at = static_cast<char*>(data);
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 5000) <= 0) return false;
        const ssize_t got = read(fd, at, n);
        if (got <= 0) return false;
        at += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

void pty_type(const PtyChild& child, const std::string& keys) {
    (void)!write(child.master, keys.data(), keys.size());
}

int pty_finish(PtyChild& child, int timeout_ms) {
    int status = 0;
    if (child.pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        pid_t done = 0;
        while ((done = waitpid(child.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
            // What the child still sends is read, so that it is never held
            // in a write to a full terminal.
            if (child.master >= 0) pty_read(child.master, "", 20);
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (done == 0) {
            // The negative pid reaches processes the child started in its group; the second kill
            // names the child alone. SIGKILL can't be caught, so the blocking wait that follows
            // ends.
            kill(-child.pid, SIGKILL);
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            std::fprintf(stderr, "pty harness: the child had not ended after %d ms and was killed\n", timeout_ms);
        }
    }
    // Resetting the fields makes a second call harmless: it waits for nothing, closes nothing and
    // returns 0.
    child.pid = -1;
    if (child.results >= 0) close(child.results);
    if (child.master >= 0) close(child.master);
    child.results = -1;
    child.master = -1;
    return status;
}
