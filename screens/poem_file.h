// The output file of the Poem run: opened for appending for one review, it
// takes saved lines only whole. Each line goes out in one write, so that two
// programs saving into one file interleave whole lines; a save that fails is
// cut back off the file, so that the file never holds a torn line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/unique_fd.h"
#include "generator/line_layout.h"

// One write of bytes to a file descriptor, as write(2) does it (a count, or
// -1 with errno set). The program writes with write(2) itself; tests give
// their own to make writes fail.
using WriteBytes = std::function<ssize_t(int fd, std::span<const char> bytes)>;

// write(2).
ssize_t write_to_descriptor(int fd, std::span<const char> bytes);

// The output file while a review has it open.
struct PoemFile {
    UniqueFd descriptor;
    WriteBytes write = write_to_descriptor;
};

// Opens the file of this name (the cells as typed; the file is named by
// their UTF-8 form) for appending, creating it when it is missing. Only a
// regular file, or /dev/null, is taken: a FIFO, a socket, a directory or
// another device is refused, and the open never waits (a FIFO without a
// reader cannot block it). False when the file cannot be used.
bool poem_file_open(PoemFile& file, std::string_view name);

// The bytes a saved line adds to the file: each piece, then "\n"; every cell
// byte above 127 as the UTF-8 form of its glyph, the bytes below 128 as they
// are.
std::string saved_line_text(const LinePieces& pieces, int piece_count);

// Appends one line in a single write. All or nothing: when the write fails
// or is cut short (a full disk, the file-size limit), the file is cut back to
// the length it had before, and the result is false.
bool poem_file_save(PoemFile& file, const LinePieces& pieces, int piece_count);
