#include "screens/poem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/cp437.h"
#include "base/unique_fd.h"

namespace {

// The terminal's null device takes saved lines too: saving to it is how a
// user plays without keeping anything.
bool is_null_device(const struct stat& opened) {
    struct stat null_device {};
    return S_ISCHR(opened.st_mode) && ::stat("/dev/null", &null_device) == 0 &&
           opened.st_rdev == null_device.st_rdev;
}

bool takes_saved_lines(const struct stat& opened) {
    return S_ISREG(opened.st_mode) || is_null_device(opened);
}

// Opens the file for appending, read and write where it may be read (so that
// its last byte can be looked at), else only written. Without O_NONBLOCK,
// opening a FIFO that nobody reads would wait for a reader for ever; with it,
// the open fails at once.
UniqueFd open_for_appending(const std::string& path, int create, bool& readable) {
    constexpr int kFlags = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    readable = true;
    UniqueFd opened(::open(path.c_str(), O_RDWR | kFlags | create, 0666));
    if (!opened && errno == EACCES) {
        readable = false;
        opened = UniqueFd(::open(path.c_str(), O_WRONLY | kFlags | create, 0666));
    }
    return opened;
}

// The folder a path names a file in: what comes before its last '/', "/" for
// a file at the root, "." for a bare name.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Holds a write lock on the whole file until it goes. Another copy of this
// program saving into the file holds it only for one save, so the wait is
// short; a lock that stays taken longer fails the save. A file system that
// takes no locks leaves the file unlocked, as a device is.
struct FileLock {
    int fd = -1;
    bool held = false;

    FileLock(int descriptor, std::chrono::milliseconds wait) : fd(descriptor) {
        constexpr std::chrono::milliseconds kPoll{5};
        const auto give_up = std::chrono::steady_clock::now() + wait;
        for (;;) {
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (::fcntl(fd, F_SETLK, &whole) == 0) {
                held = true;
                return;
            }
            if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
                fd = -1;  // no locks here: the save goes on without one
                return;
            }
            if (std::chrono::steady_clock::now() >= give_up) return;
            std::this_thread::sleep_for(kPoll);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() {
        if (!held) return;
        const int kept_errno = errno;
        struct flock whole {};
        whole.l_type = F_UNLCK;
        whole.l_whence = SEEK_SET;
        ::fcntl(fd, F_SETLK, &whole);
        errno = kept_errno;
    }
    // Whether the save may go on: the lock is held, or the file takes none.
    bool granted() const { return held || fd < 0; }
};

// Whether the file's last byte is a line end, as it must be for a saved line
// to start a line of its own; an empty file, or one that cannot be read,
// counts as one.
bool ends_with_line_end(int fd, off_t length, bool readable) {
    if (length <= 0 || !readable) return true;
    char last = '\n';
    ssize_t got = 0;
    do {
        got = ::pread(fd, &last, 1, length - 1);
    } while (got < 0 && errno == EINTR);
    return got != 1 || last == '\n';
}

off_t length_of(int fd) {
    struct stat now {};
    return ::fstat(fd, &now) == 0 ? now.st_size : -1;
}

// Takes the bytes a failed save added back off the file, when the file is
// still what the save made of it: its length before, plus those bytes.
// Anything else means another program wrote after them, whose bytes must
// stay: the file is then left as it is.
SaveResult cut_back(int fd, off_t before, std::size_t added) {
    if (added == 0) return SaveResult::failed;
    const int kept_errno = errno;
    SaveResult result = SaveResult::partly_written;
    if (length_of(fd) == before + static_cast<off_t>(added)) {
        int cut = 0;
        do {
            cut = ::ftruncate(fd, before);
        } while (cut != 0 && errno == EINTR);
        if (cut == 0) result = SaveResult::failed;
    }
    errno = kept_errno;
    return result;
}

// What an open or a save that failed returns once the reason is noted: false
// from an open, SaveResult::failed from a save.
struct Failed {
    constexpr operator bool() const { return false; }
    constexpr operator SaveResult() const { return SaveResult::failed; }
};

Failed failed_because(PoemFile& file, std::string reason) {
    file.problem = std::move(reason);
    return {};
}

// Keeps errno for the caller to look at.
Failed failed_by_errno(PoemFile& file) {
    const int cause = errno != 0 ? errno : EIO;
    failed_because(file, std::strerror(cause));
    errno = cause;
    return {};
}

// The file opened for appending, as far as the open got.
struct AppendFile {
    UniqueFd opened;
    bool readable = false;
    struct stat info {};
};

// Opens the file for appending (`create` among the open flags) and checks
// that it takes saved lines; false, with the reason noted, when either
// fails. `out.opened` stays empty when the open itself failed, with errno
// saying why.
bool open_to_append(PoemFile& file, int create, AppendFile& out) {
    out.opened = open_for_appending(file.path, create, out.readable);
    if (!out.opened) return failed_by_errno(file);
    if (::fstat(out.opened.fd, &out.info) != 0) return failed_by_errno(file);
    return takes_saved_lines(out.info) || failed_because(file, "not a regular file");
}

}  // namespace

bool poem_file_open(PoemFile& file, std::string_view path) {
    file.path = std::string(path);
    file.problem.clear();
    if (file.path.empty()) return failed_because(file, std::strerror(ENOENT));
    AppendFile append;
    if (open_to_append(file, 0, append)) return true;
    if (append.opened || errno != ENOENT) return false;
    // The first save makes the file in its folder.
    file.problem.clear();
    const std::string folder = folder_of(file.path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return failed_by_errno(file);
    if (!S_ISDIR(info.st_mode)) return failed_because(file, std::strerror(ENOTDIR));
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return failed_by_errno(file);
    return true;
}

std::string saved_line_text(const LinePieces& pieces, int piece_count) {
    std::string out;
    for (int p = 0; p < piece_count && p < MAX_PIECES; ++p) {
        out += cp437_text_as_shown(pieces[static_cast<std::size_t>(p)]);
        out.push_back('\n');
    }
    return out;
}

SaveResult poem_file_save(PoemFile& file, const LinePieces& pieces, int piece_count) {
    if (file.path.empty()) return failed_because(file, std::strerror(ENOENT));
    AppendFile append;
    if (!open_to_append(file, O_CREAT, append)) return SaveResult::failed;
    const UniqueFd& opened = append.opened;
    if (!S_ISREG(append.info.st_mode)) {  // the null device: nothing to lock, nothing to cut
        const std::string bytes = saved_line_text(pieces, piece_count);
        if (write_whole(opened.fd, bytes, file.write) != bytes.size()) return failed_by_errno(file);
        file.problem.clear();
        return SaveResult::saved;
    }
    const FileLock lock(opened.fd, file.lock_wait);
    if (!lock.granted()) return failed_because(file, "another program kept it locked");
    const off_t before = length_of(opened.fd);
    if (before < 0) return failed_by_errno(file);
    std::string bytes = ends_with_line_end(opened.fd, before, append.readable) ? "" : "\n";
    bytes += saved_line_text(pieces, piece_count);
    const std::size_t added = write_whole(opened.fd, bytes, file.write);
    if (added == bytes.size()) {
        file.problem.clear();
        return SaveResult::saved;
    }
    const std::string reason = std::strerror(errno != 0 ? errno : EIO);
    const SaveResult result = cut_back(opened.fd, before, added);
    failed_because(file,
                   result == SaveResult::partly_written ? reason + "; part of a line may remain" : reason);
    return result;
}
