#include "support/test_support.h"

#include <atomic>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("versifier-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

fs::path TempDir::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path / name;
    write_file_bytes(file, bytes);
    return file;
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : previous(fs::current_path()) {
    fs::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    std::error_code ec;
    fs::current_path(previous, ec);
}
