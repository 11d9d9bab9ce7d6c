#include "screens/poem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/cp437.h"

namespace {

// The terminal's null device takes saved lines too: saving to it is how a
// user plays without keeping anything.
bool is_null_device(const struct stat& opened) {
    struct stat null_device {};
    return S_ISCHR(opened.st_mode) && ::stat("/dev/null", &null_device) == 0 &&
           opened.st_rdev == null_device.st_rdev;
}

bool takes_saved_lines(int fd) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return false;
    return S_ISREG(opened.st_mode) || is_null_device(opened);
}

// The file's length before a save: where a failed save is cut back to. A
// device has none (-1), and nothing is cut there.
off_t length_before_save(int fd) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) return -1;
    return now.st_size;
}

// One write of the whole line; a signal that came before anything was
// written is not a failure, and the write is made again.
bool write_whole(PoemFile& file, std::string_view bytes) {
    for (;;) {
        errno = 0;
        const ssize_t written =
            file.write(file.descriptor.fd, std::span<const char>(bytes.data(), bytes.size()));
        if (written == static_cast<ssize_t>(bytes.size())) return true;
        if (written < 0 && errno == EINTR) continue;
        return false;
    }
}

// Takes off whatever part of a failed save reached the file, so that the
// next save starts on a clean line.
void cut_back(int fd, off_t length) {
    if (length < 0) return;
    const int kept_errno = errno;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size > length) {
        while (::ftruncate(fd, length) != 0 && errno == EINTR) {
        }
    }
    errno = kept_errno;
}

}  // namespace

ssize_t write_to_descriptor(int fd, std::span<const char> bytes) {
    return ::write(fd, bytes.data(), bytes.size());
}

bool poem_file_open(PoemFile& file, std::string_view name) {
    file.descriptor.reset();
    const std::string path = cp437_text_to_utf8(name);
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for a
    // reader for ever; with it, the open fails at once.
    UniqueFd opened(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!opened || !takes_saved_lines(opened.fd)) return false;
    file.descriptor = std::move(opened);
    return true;
}

std::string saved_line_text(const LinePieces& pieces, int piece_count) {
    std::string out;
    for (int p = 0; p < piece_count && p < MAX_PIECES; ++p) {
        out += cp437_text_to_utf8(pieces[static_cast<std::size_t>(p)]);
        out.push_back('\n');
    }
    return out;
}

bool poem_file_save(PoemFile& file, const LinePieces& pieces, int piece_count) {
    if (!file.descriptor) return false;
    const std::string bytes = saved_line_text(pieces, piece_count);
    const off_t before = length_before_save(file.descriptor.fd);
    if (write_whole(file, bytes)) return true;
    cut_back(file.descriptor.fd, before);
    return false;
}
