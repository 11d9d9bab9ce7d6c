/*
 * Repeats partial writes through a replaceable writer until all bytes are out, a loop that the
 * stream form shares once it has flushed.
 */
#include "base/write_whole.h"

#include <unistd.h>

#include <cerrno>

ssize_t write_to_descriptor(int fd, std::span<const char> bytes) {
    return ::write(fd, bytes.data(), bytes.size());
}

std::size_t write_whole(int fd, std::string_view bytes, const WriteBytes& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Cleared so that a writer failing without setting errno is reported as EIO, not as some
        // older error.
        errno = 0;
        const ssize_t written = write(fd, std::span<const char>(bytes.data() + done, bytes.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0 || errno == 0) errno = EIO;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

bool write_whole(std::FILE* stream, std::string_view text) {
    // Text buffered earlier must go out first, since the descriptor write bypasses the buffer.
    if (std::fflush(stream) != 0) return false;
    const int fd = ::fileno(stream);
    if (fd >= 0) return write_whole(fd, text) == text.size();
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}
