// The fixture vocabularies of tests/fixtures/: each a folder of the fourteen
// default word files, shared by the gtest programs and the tmux scripts.
// Header only, so that the fuzz targets can use it too.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/file_bytes.h"

using FixtureWordFiles = std::vector<std::pair<std::string, std::string>>;

// The word files (name, bytes) of one fixture vocabulary, by its folder name
// ("tagged", "long_words", "few_words"), read once.
inline const FixtureWordFiles& fixture_word_files(const std::string& set) {
    static std::map<std::string, FixtureWordFiles> loaded;
    auto found = loaded.find(set);
    if (found != loaded.end()) return found->second;
    const std::filesystem::path dir =
        std::filesystem::path(VERSIFIER_SOURCE_DIR) / "tests" / "fixtures" / set;
    FixtureWordFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".dat") {
            files.emplace_back(entry.path().filename().string(), read_file_bytes(entry.path()));
        }
    }
    std::sort(files.begin(), files.end());
    if (files.size() != 14) throw std::runtime_error("fixture vocabulary incomplete: " + dir.string());
    return loaded.emplace(set, std::move(files)).first->second;
}

// Writes the word files of a fixture vocabulary into dir (which must exist).
inline void write_fixture_words(const std::filesystem::path& dir, const std::string& set) {
    for (const auto& [name, bytes] : fixture_word_files(set)) write_file_bytes(dir / name, bytes);
}
