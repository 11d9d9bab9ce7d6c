// Helpers of the shell's tests of lines that rhyme and scan: the bundled
// words, the lines of the program's output, and espeak-ng's ear to hear them
// again by the program's own keys. Header only.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vocab/pronunciation.h"

inline const std::string BUNDLED_WORDS = std::string(VERSIFIER_SOURCE_DIR) + "/words";

// Copies the bundled word files into `dir`.
inline void copy_bundled_words(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(BUNDLED_WORDS))
        if (entry.path().extension() == ".dat") std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
}

// The lines of a text, without their line ends.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A pronouncer over espeak-ng, or none when it cannot be loaded.
inline std::unique_ptr<Pronouncer> espeak_pronouncer() {
    PhonemeLoad load = load_espeak_phonemes();
    if (load.problem != PhonemeLoadProblem::NONE) return nullptr;
    return std::make_unique<Pronouncer>(std::move(load.source));
}
