// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// Runs the current directory change for the lifetime of the object.
struct ScopedCurrentDir {
    std::filesystem::path previous;
    explicit ScopedCurrentDir(const std::filesystem::path& dir);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
};
