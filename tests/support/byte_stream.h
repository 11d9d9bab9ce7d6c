// Bytes in memory read through a stream, as the word-file loader reads a
// file, for the fuzz targets. Header only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Runs `read` on a stream over a copy of `bytes`, then closes it; false when
// no stream could be opened (fmemopen refuses an empty buffer on some C
// libraries).
template <typename Read>
bool read_byte_stream(std::string_view bytes, Read read) {
    // fmemopen reads from the buffer it is given, which it needs writable.
    std::string copy(bytes);
    std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
    if (file == nullptr) return false;
    read(file);
    std::fclose(file);
    return true;
}
