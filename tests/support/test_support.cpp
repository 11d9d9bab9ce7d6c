/*
 * Gives tests scratch directories, runs of the real program through the shell, UTF-8 cutting by
 * column, and a forked child without root. Results come back through files or exit statuses: the
 * program's output is redirected to two files and read once the shell has ended, and the child
 * reports failed assertions only by its status. The directory guards undo their change in the
 * destructor, where errors are swallowed instead of thrown.
 */
#include "support/test_support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("versifier-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // The process id and counter separate concurrent tests, but a reused id can meet an old
    // directory, so it is emptied first.
    fs::remove_all(path);
    fs::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away the owner's rights on the directory, which would stop the
    // removal.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

fs::path TempDir::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path / name;
    write_file_bytes(file, bytes);
    return file;
}

ProgramRun run_program_binary(const fs::path& cwd, const std::string& args, const fs::path& capture) {
    const auto out = capture / "stdout.txt";
    const auto err = capture / "stderr.txt";
    const std::string command = "cd '" + cwd.string() + "' && '" + VERSIFIER_BINARY + "' " + args + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file_bytes(out);
    run.err = read_file_bytes(err);
    return run;
}

std::vector<std::string> utf8_glyphs(std::string_view text) {
    std::vector<std::string> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 takes 2 bytes, 0xE2 takes 3. A stray continuation
        // byte counts as one glyph, and substr shortens a sequence cut off at the end.
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        glyphs.emplace_back(text.substr(i, length));
        i += length;
    }
    return glyphs;
}

std::string utf8_columns(std::string_view row, int left, int width) {
    const std::vector<std::string> glyphs = utf8_glyphs(row);
    std::string out;
    for (int col = left; col < left + width; ++col) {
        // Columns outside the row add nothing, so left 0 and width 3 give columns 1 and 2.
        if (col >= 1 && static_cast<std::size_t>(col) <= glyphs.size())
            out += glyphs[static_cast<std::size_t>(col - 1)];
    }
    return out;
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : previous(fs::current_path()) {
    fs::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    std::error_code ec;
    fs::current_path(previous, ec);
}

namespace {

// The user and group nobody, which own nothing the tests make.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

}  // namespace

bool run_unprivileged(const fs::path& dir, const std::function<void()>& body) {
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The user id goes last, since without root the groups can no longer be changed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        if (::geteuid() == 0) ::_exit(3);  // root could not be given up
        body();
        // _exit flushes no streams and runs no destructors, so the parent's objects stay untouched
        // but the output needs this flush.
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
