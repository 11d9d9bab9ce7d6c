// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixture_words.h"

// A fresh empty directory, removed with everything in it when the object goes.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes a file of these exact bytes below the directory; returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
};

// The glyphs of a UTF-8 text, one string each, so that a screen row can be
// cut by column.
std::vector<std::string> utf8_glyphs(std::string_view text);
// Columns left..left+width-1 (1-based) of a UTF-8 screen row.
std::string utf8_columns(std::string_view row, int left, int width);

// The exit status and the two output streams of one run of the real program.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the program binary in `cwd` with these arguments (given to the shell as
// they are), its standard output and error captured in files in `capture`.
ProgramRun run_program_binary(const std::filesystem::path& cwd, const std::string& args,
                              const std::filesystem::path& capture);

// Runs the current directory change for the lifetime of the object.
struct ScopedCurrentDir {
    std::filesystem::path previous;
    explicit ScopedCurrentDir(const std::filesystem::path& dir);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
};

// Runs `body` in a child process that has given up root (it runs as the user
// nobody when the tests run as root, as they do in CI), so that permission
// checks apply to it as to any user. `dir` is made searchable by everyone
// first. The body's test assertions count in the child; true when none failed
// there (its failures are printed from the child).
bool run_unprivileged(const std::filesystem::path& dir, const std::function<void()>& body);
