// Writing all of a text out, to a file descriptor or a C stream: the one way
// the program writes what must arrive whole (saved lines, the messages, the
// help).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <span>
#include <string_view>

// One write of bytes to a file descriptor, as write(2) does it (a count, or
// -1 with errno set). The program writes with write(2) itself; tests give
// their own to make writes fail or to act between the writes of a save.
using WriteBytes = std::function<ssize_t(int fd, std::span<const char> bytes)>;

// write(2).
ssize_t write_to_descriptor(int fd, std::span<const char> bytes);

// Writes the bytes to the descriptor with `write`: again after a signal that
// came before anything was written, on from where a write stopped short,
// until all are out or a write fails (errno then tells why; a write that
// takes nothing is EIO). Returns how many bytes went out.
std::size_t write_whole(int fd, std::string_view bytes, const WriteBytes& write = write_to_descriptor);

// Writes the whole text to the stream and flushes it: through its descriptor
// when it has one (after what the stream buffers), else through the stream.
// Whether all of it arrived.
bool write_whole(std::FILE* stream, std::string_view text);
