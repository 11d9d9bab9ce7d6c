// The output file of the Poem run, named by its path and opened anew for
// every save, so that a save goes into the file of that name as it is now
// (one removed is made again, one replaced is the one appended to), and only
// a save creates it. Each save takes a line whole or not at all: under a
// write lock that keeps other copies of this program out, the line goes out
// after the file's last line end, and a save that fails is cut back off the
// file, unless the file has changed since in a way the save did not make.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/write_whole.h"
#include "generator/line_layout.h"

// The output file of one review.
struct PoemFile {
    std::string path;  // as the file system names it (UTF-8)
    WriteBytes write = write_to_descriptor;
    // How long a save waits for another program's lock on the file before it
    // fails.
    std::chrono::milliseconds lock_wait{250};
    // Why the last open or save failed ("" when it worked), as strerror
    // gives it or "not a regular file".
    std::string problem;
};

// Whether saves can go to the file of this path, and the record they go
// through. An existing file is opened (and closed again) as a save opens it:
// only a regular file, or /dev/null, is taken, and the open never waits (a
// FIFO without a reader cannot block it). A missing file needs a folder that
// exists and can be written, where the first save creates it; nothing is
// created here. False when the file cannot be used.
bool poem_file_open(PoemFile& file, std::string_view path);

// The bytes a saved line adds to the file: each piece as the screen shows it
// (cp437_text_as_shown), then "\n".
std::string saved_line_text(const LinePieces& pieces, int piece_count);

// How a save went.
enum class SaveResult : uint8_t {
    saved,
    failed,          // nothing of the line is in the file
    partly_written,  // part of it may be: the file changed in a way the save did not make, and was left
};

// Appends one line: opens the file by its path (creating it when missing,
// with the checks of poem_file_open), locks it, and writes a line end first
// when the file does not end with one, then the line. All or nothing: when a
// write fails or is cut short (a full disk, the file-size limit), what the
// save wrote is cut back off, as long as the file's length is still the one
// it had plus those bytes.
SaveResult poem_file_save(PoemFile& file, const LinePieces& pieces, int piece_count);
